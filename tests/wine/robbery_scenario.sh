#!/usr/bin/env bash
# A surrender-and-loot robbery in the Windows plug-in under Wine, with the shipped data folder and
# the developer mode allowed: the runner's robbery scenario builds the station at spot 10, gives
# the player $50.00 and a nugget, starts a robbery with Z while the pan is in hand, surrenders,
# and loots the leader as he makes off. The same log and cash as the native scenario test.
# usage: robbery_scenario.sh <wine64> <build-dir> <package-data-dir> <runner.exe> <ScriptHookRDR2.dll> <Rillstone.asi>
set -euo pipefail
source "$(dirname "$0")/wine_env.sh"

find_wine "$1"
trap stop_wineserver EXIT
ensure_prefix "$2"
game_dir="$2/wine-tests/robbery-scenario"
make_game_dir "$3" "$4" "$5" "$6"
printf 'DevTools=1\r\nBlipsMode=1\r\n' >"$game_dir/Rillstone/Settings.ini"

run_runner --scenario robbery --holds provision_gold_nugget

[[ $runner_rc -eq 0 ]] || fail "runner.exe exit code $runner_rc"
runner_said "runner: protocol violations: 0" || fail "the runner did not report a clean run"
! grep -q 'not played' "$game_dir/runner.out" || fail "commands were left unplayed"
runner_said "runner: looted ped 0: yes" || fail "the leader could not be looted"
# What the player saw: the developer mode, the robbery, $1.00 and the nugget taken and given back.
runner_said "runner: message: Debug tools ON" || fail "the developer mode did not come on"
runner_said "runner: message: robbery started" || fail "no robbery started"
runner_said "runner: feed: -\$1.00 (red)" || fail "the dollar taken was not shown"
runner_said "runner: feed: +\$1.00 (gain colour)" || fail "the dollar given back was not shown"
runner_said "runner: player cash: 5000 cents" || fail "the cash did not come back to the cent"
runner_said "runner: player holds 1 provision_gold_nugget" || fail "the nugget did not come back"

nugget=$(joaat_signed provision_gold_nugget)
# The robbery's lines exactly as the native twin (tests/robbery_runner_test.cpp) logs them.
expected=("RobberyInteraction: initiated. creating enemies"
    "RobberyInteraction: enemies created"
    "RobberyInteraction: waiting for player to put down the gold pan"
    "RobberyInteraction: waiting for player to surrender"
    "RobberyInteraction: player surrendered"
    "RobPlayerTask: money robbed: 1.000000"
    "item removed from inventory: $nugget, count: 1"
    "RobPlayerTask: item robbed: $nugget"
    "RobberyInteraction: combat has ended"
    "RobberyInteraction: bandit laeders looted, terminating"
    "RobberyInteraction: clean up finished")
if read_log; then
    robbery=()
    for m in "${messages[@]}"; do
        [[ "$m" == Robbery* || "$m" == RobPlayerTask* || "$m" == "item "* ]] && robbery+=("$m")
    done
    [[ "$(printf '%s\n' "${robbery[@]}")" == "$(printf '%s\n' "${expected[@]}")" ]] ||
        fail "the robbery's log lines differ from the native run: $(printf '[%s] ' "${robbery[@]}")"
    [[ $(message_index "Something wrong happened") -lt 0 ]] || fail "a frame reported an error"
fi

finish "the robbery scenario ran cleanly under Wine"
