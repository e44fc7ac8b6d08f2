#!/usr/bin/env bash
# A C++ exception inside the Windows plug-in under Wine: with a non-numeric "BlipsMode" every
# frame's update throws out of the number conversion, the frame loop catches it, and the script
# goes on with the next frame. The error is logged and shown once; a minute on, the count of its
# repeats is logged and the notice shown again.
# usage: frame_error.sh <wine64> <build-dir> <package-data-dir> <runner.exe> <ScriptHookRDR2.dll> <Rillstone.asi>
set -euo pipefail
source "$(dirname "$0")/wine_env.sh"

find_wine "$1"
trap stop_wineserver EXIT
ensure_prefix "$2"
game_dir="$2/wine-tests/frame-error"
make_game_dir "$3" "$4" "$5" "$6"
printf 'DevTools=0\r\nBlipsMode=many\r\n' >"$game_dir/Rillstone/Settings.ini"

run_runner 62000

fatal="Fatal: invalid stoi argument, check the logs for more info."
[[ $runner_rc -eq 0 ]] || fail "runner.exe exit code $runner_rc"
runner_said "runner: protocol violations: 0" || fail "the runner did not report a clean run"
grep -qE '^runner: [0-9]+ frames, 62000 ms of game time, script running$' "$game_dir/runner.out" ||
    fail "the script did not keep running"
shown=$(grep -cxF "runner: message: $fatal" "$game_dir/runner.out" || true)
((shown == 2)) || fail "the error was shown $shown times, not once and again after a minute"

if read_log; then
    printf '%s\n' "${messages[@]}" | grep -q '^initialization completed, took: ' || fail "start-up did not complete"
    wrong=$(message_count "Something wrong happened")
    reported=$(message_count "$fatal")
    ((wrong == 1 && reported == 1)) || fail "the error should be logged once: $wrong and $reported"
    counted=$(printf '%s\n' "${messages[@]}" | grep -cE "^repeated [0-9]{4,} times since it was first logged: $fatal\$" || true)
    ((counted == 1)) || fail "the count of the repeats was logged $counted times, not once"
fi

finish "an exception in every frame was caught, logged and shown once with a count of its repeats, and the script went on"
