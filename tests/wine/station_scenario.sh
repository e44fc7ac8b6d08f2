#!/usr/bin/env bash
# A station's life in the Windows plug-in under Wine, with the shipped data folder: the runner's
# station scenario puts the player at spot 10, sends the create-station event as another script
# would, then a found gold nugget, then takes the player far away.
# usage: station_scenario.sh <wine64> <build-dir> <package-data-dir> <runner.exe> <ScriptHookRDR2.dll> <Rillstone.asi>
set -euo pipefail
source "$(dirname "$0")/wine_env.sh"

find_wine "$1"
trap stop_wineserver EXIT
ensure_prefix "$2"
game_dir="$2/wine-tests/station-scenario"
make_game_dir "$3" "$4" "$5" "$6"

run_runner --scenario station --holds provision_gold_nugget

[[ $runner_rc -eq 0 ]] || fail "runner.exe exit code $runner_rc"
runner_said "runner: protocol violations: 0" || fail "the runner did not report a clean run"
grep -qE '^runner: [0-9]+ frames, 17000 ms of game time, script running$' "$game_dir/runner.out" ||
    fail "the script did not keep running for the whole scenario"
! grep -q 'not played' "$game_dir/runner.out" || fail "commands were left unplayed"
for command in "place -56.5,1574.6,113" "event RILLSTONE_CREATE_STATION 10" \
    "event RILLSTONE_REWARD_FOUND provision_gold_nugget" "place 0,0,0"; do
    grep -qE "^runner: [0-9]+ ms: $command\$" "$game_dir/runner.out" || fail "the runner did not play: $command"
done
# What the player saw: the first tutorial's text from Lang.dat and the nugget in the feed.
how_to_1=$(sed -n 's/^tutorial\.how_to_1=//p' "$3/Lang.dat" | tr -d '\r')
[[ -n "$how_to_1" ]] || fail "no tutorial.how_to_1 in the shipped Lang.dat"
runner_said "runner: help: $how_to_1" || fail "the how_to_1 help message was not shown"
runner_said "runner: feed: Gold Nugget (white, Transaction_Positive)" || fail "no feed notification for the nugget"
runner_said "runner: player holds 1 provision_gold_nugget" || fail "the nugget is not in the player's inventory"

if read_log; then
    expect_in_order "RillstoneManager: event: RILLSTONE_CREATE_STATION. location id: 10" \
        "GoldStandInterface: propset created. location id: 10, coords: -56.547,1576.23,113.141" \
        "GoldStandInterface: station creation successfully" \
        "Tutorials: triggered: how_to_1" \
        "saving Rillstone/TutorialFlags.dat" \
        "file saved: Rillstone/TutorialFlags.dat" \
        "RillstoneManager: event: RILLSTONE_REWARD_FOUND. reward id: $(joaat_signed provision_gold_nugget)" \
        "RillstoneManager: gold stand abandoned, cleaning up"
    [[ $(message_index "Something wrong happened") -lt 0 ]] || fail "a frame reported an error"
fi

# The flags file is rewritten in text mode, the shipped one replaced by the new one: only the
# seen tutorial, on a CR LF line, and nothing left beside it.
flags="$game_dir/Rillstone/TutorialFlags.dat"
[[ ! -e "$flags.tmp" ]] || fail "the new flags file was left beside the old one"
[[ "$(od -An -c "$flags" | tr -s ' \n' ' ')" == " h o w _ t o _ 1 = 1 \r \n " ]] ||
    fail "TutorialFlags.dat is not the one line how_to_1=1 CR LF: $(od -An -c "$flags")"

finish "the station scenario ran cleanly under Wine"
