#!/usr/bin/env bash
# The start-up failure path of the Windows plug-in under Wine: without Rillstone/Lang.dat the
# loader's message is the log's last line, the player is shown the failure notice, and the script
# ends cleanly.
# usage: startup_failure.sh <wine64> <build-dir> <package-data-dir> <runner.exe> <ScriptHookRDR2.dll> <Rillstone.asi>
set -euo pipefail
source "$(dirname "$0")/wine_env.sh"

find_wine "$1"
trap stop_wineserver EXIT
ensure_prefix "$2"
game_dir="$2/wine-tests/startup-failure"
make_game_dir "$3" "$4" "$5" "$6"
rm "$game_dir/Rillstone/Lang.dat"

run_runner 5000

[[ $runner_rc -eq 0 ]] || fail "runner.exe exit code $runner_rc"
runner_said "runner: protocol violations: 0" || fail "the runner did not report a clean run"
grep -qE '^runner: [0-9]+ frames, [0-9]+ ms of game time, script finished$' "$game_dir/runner.out" ||
    fail "the script did not finish"
runner_said "runner: message: Failed to load Rillstone, please check the logs for more info." ||
    fail "the failure notice was not shown"
[[ $(grep -c '^runner: message: ' "$game_dir/runner.out") -eq 1 ]] || fail "more than the one notice was shown"

if read_log; then
    expect_in_order "Rillstone - 1.0.0" "loading data file: Rillstone/Lang.dat" \
        "unable to load from data file, please make sure it exists."
    [[ "${messages[-1]:-}" == "unable to load from data file, please make sure it exists." ]] ||
        fail "the log does not end with the loader's message: ${messages[-1]:-}"
    [[ $(message_index "loading data file: Rillstone/GeneralMeta.dat") -lt 0 ]] ||
        fail "start-up went on past Lang.dat"
fi
[[ ! -e "$game_dir/Rillstone/Lang.dat" ]] || fail "Lang.dat was created"

finish "without Lang.dat start-up stopped with the loader's message and the failure notice"
