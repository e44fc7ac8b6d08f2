#!/usr/bin/env bash
# A C++ exception inside the Windows plug-in under Wine: with a non-numeric "BlipsMode" every
# frame's update throws out of the number conversion, the frame loop catches it, logs and shows
# it, and the script goes on with the next frame.
# usage: frame_error.sh <wine64> <build-dir> <package-data-dir> <runner.exe> <ScriptHookRDR2.dll> <Rillstone.asi>
set -euo pipefail
source "$(dirname "$0")/wine_env.sh"

find_wine "$1"
trap stop_wineserver EXIT
ensure_prefix "$2"
game_dir="$2/wine-tests/frame-error"
make_game_dir "$3" "$4" "$5" "$6"
printf 'DevTools=0\r\nBlipsMode=many\r\n' >"$game_dir/Rillstone/Settings.ini"

run_runner 2000

fatal="Fatal: invalid stoi argument, check the logs for more info."
[[ $runner_rc -eq 0 ]] || fail "runner.exe exit code $runner_rc"
runner_said "runner: protocol violations: 0" || fail "the runner did not report a clean run"
grep -qE '^runner: [0-9]+ frames, 2000 ms of game time, script running$' "$game_dir/runner.out" ||
    fail "the script did not keep running"
shown=$(grep -cxF "runner: message: $fatal" "$game_dir/runner.out" || true)
((shown >= 10)) || fail "the error was shown $shown times, not on every frame after start-up"

if read_log; then
    printf '%s\n' "${messages[@]}" | grep -q '^initialization completed, took: ' || fail "start-up did not complete"
    wrong=$(message_count "Something wrong happened")
    reported=$(message_count "$fatal")
    ((wrong >= 10 && wrong == reported)) ||
        fail "each frame's error should be logged as two lines: $wrong and $reported"
    [[ "${messages[-1]:-}" == "$fatal" ]] || fail "the log does not end with the error: ${messages[-1]:-}"
fi

finish "an exception in every frame was caught, logged and shown, and the script went on"
