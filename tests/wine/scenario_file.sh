#!/usr/bin/env bash
# A scenario file played by runner.exe against the Windows plug-in under Wine: the same file and
# runner code as `rillstone play --scenario`, here through the stand-in hook's driver exports.
# usage: scenario_file.sh <wine64> <build-dir> <package-data-dir> <runner.exe> <ScriptHookRDR2.dll> <Rillstone.asi> <scenario>
set -euo pipefail
source "$(dirname "$0")/wine_env.sh"

find_wine "$1"
trap stop_wineserver EXIT
ensure_prefix "$2"
name=$(basename "$7" .txt)
game_dir="$2/wine-tests/scenario-$name"
make_game_dir "$3" "$4" "$5" "$6"
cp "$7" "$game_dir/scenario.txt"

run_runner --scenario scenario.txt --seed 7

[[ $runner_rc -eq 0 ]] || fail "runner.exe exit code $runner_rc"
runner_said "runner: scenario passed" || fail "the scenario did not pass"
runner_said "runner: protocol violations: 0" || fail "the runner did not report a clean run"
if read_log; then
    [[ $(message_index "Something wrong happened") -lt 0 ]] || fail "a frame reported an error"
fi

finish "the scenario $name passed under Wine"
