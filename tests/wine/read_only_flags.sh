#!/usr/bin/env bash
# The station scenario with a read-only TutorialFlags.dat: the tutorial is shown, the save fails
# and says so, and the file stays as it was with nothing left beside it.
# usage: read_only_flags.sh <wine64> <build-dir> <package-data-dir> <runner.exe> <ScriptHookRDR2.dll> <Rillstone.asi>
set -euo pipefail
source "$(dirname "$0")/wine_env.sh"

find_wine "$1"
trap stop_wineserver EXIT
ensure_prefix "$2"
game_dir="$2/wine-tests/read-only-flags"
make_game_dir "$3" "$4" "$5" "$6"
flags="$game_dir/Rillstone/TutorialFlags.dat"
chmod a-w "$flags"

run_runner --scenario station --holds provision_gold_nugget

[[ $runner_rc -eq 0 ]] || fail "runner.exe exit code $runner_rc"
runner_said "runner: protocol violations: 0" || fail "the runner did not report a clean run"
how_to_1=$(sed -n 's/^tutorial\.how_to_1=//p' "$3/Lang.dat" | tr -d '\r')
runner_said "runner: help: $how_to_1" || fail "the how_to_1 help message was not shown"
runner_said "runner: player holds 1 provision_gold_nugget" || fail "the nugget is not in the player's inventory"

if read_log; then
    expect_in_order "Tutorials: triggered: how_to_1" "saving Rillstone/TutorialFlags.dat" \
        "save failed in file: Rillstone/TutorialFlags.dat"
    [[ $(message_index "file saved: Rillstone/TutorialFlags.dat") -lt 0 ]] || fail "the save reported success"
    [[ $(message_index "Something wrong happened") -lt 0 ]] || fail "a frame reported an error"
fi

cmp -s "$flags" "$3/TutorialFlags.dat" || fail "the read-only TutorialFlags.dat was changed"
[[ ! -e "$flags.tmp" ]] || fail "the new flags file was left beside the old one"

finish "a read-only flags file was kept under Wine"
