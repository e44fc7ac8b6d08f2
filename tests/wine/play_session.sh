#!/usr/bin/env bash
# Plays the Windows plug-in end to end under Wine: lays out a game folder (runner.exe, the
# stand-in ScriptHookRDR2.dll, Rillstone.asi and the Rillstone data folder), runs the runner for
# a few seconds of game time and checks Rillstone/Log.log as the game would leave it.
# usage: play_session.sh <wine64> <build-dir> <package-data-dir> <runner.exe> <ScriptHookRDR2.dll> <Rillstone.asi>
# Exit code 77 (a skip for CTest) when no Wine is installed.
set -euo pipefail
source "$(dirname "$0")/wine_env.sh"

game_ms=5000
find_wine "$1"
trap stop_wineserver EXIT
ensure_prefix "$2"
game_dir="$2/wine-tests/play-session"
make_game_dir "$3" "$4" "$5" "$6"

day_before=$(date +%-d/%-m/%Y)
run_runner "$game_ms" --tap F2@3000
day_after=$(date +%-d/%-m/%Y)

[[ $runner_rc -eq 0 ]] || fail "runner.exe exit code $runner_rc"
runner_said "runner: protocol violations: 0" || fail "the runner did not report a clean run"
grep -q "^runner: .* frames, $game_ms ms of game time, script running" "$game_dir/runner.out" ||
    fail "the script did not keep running for $game_ms ms of game time"
grep -qE "^runner: 3[0-9]{3} ms: tap F2$" "$game_dir/runner.out" || fail "F2 was not tapped"

read_log || finish "no log"
text=("${log_lines[@]}")
stamp='^\[([0-9]{1,2})/([0-9]{1,2})/([0-9]{4}) ([0-9]{1,2}):([0-9]{1,2}):([0-9]{1,2})\] '

# The banner: one message of three lines, the time stamp only on the first.
if [[ "${text[0]:-}" =~ ${stamp}Rillstone\ -\ 1\.0\.0$ ]]; then
    day="${BASH_REMATCH[1]}/${BASH_REMATCH[2]}/${BASH_REMATCH[3]}"
    [[ "$day" == "$day_before" || "$day" == "$day_after" ]] || fail "time stamp day $day is not today ($day_before)"
else
    fail "first line is not the time-stamped \"Rillstone - 1.0.0\": ${text[0]:-}"
fi
[[ "${text[1]:-}" == "if you want to report an issue, please attach this file's contents." ]] ||
    fail "second banner line: ${text[1]:-}"
[[ "${text[2]:-}" == "$(printf '=%.0s' {1..75})" ]] || fail "third banner line is not 75 '=': ${text[2]:-}"
# Every other line is stamped.
for ((k = 3; k < ${#text[@]}; ++k)); do
    [[ "${text[k]}" =~ $stamp ]] || fail "line $((k + 1)) has no time stamp: ${text[k]}"
done

# The data files, in load order, each with the line count the loader reports (the last line feed
# counts as one more, empty line).
expected=()
for name in Lang.dat GeneralMeta.dat GoldStandLocations.dat RewardsTable.dat TutorialFlags.dat; do
    path="Rillstone/$name"
    expected_lines=$(($(tr -cd '\n' <"$game_dir/$path" | wc -c) + 1))
    expected+=("loading data file: $path" "data file found: $path" "data file '$path' loaded, lines red: $expected_lines")
done
expect_in_order "${expected[@]}"

took=
for m in "${messages[@]}"; do
    if [[ "$m" =~ ^initialization\ completed,\ took:\ ([0-9]+)ms$ ]]; then took=${BASH_REMATCH[1]}; fi
done
if [[ -z "$took" ]]; then
    fail "missing \"initialization completed, took: <n>ms\""
elif ((took < 700)); then
    fail "start-up took $took ms of game time, less than its seven 100 ms yields"
fi
[[ $(message_index "Something wrong happened") -lt 0 ]] || fail "a frame reported an error"

finish "the plug-in started under Wine and ran $game_ms ms of game time cleanly"
