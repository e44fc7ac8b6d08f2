#!/usr/bin/env bash
# A problem report written by the real Rillstone.asi under Wine (F6 in the developer mode)
# replays natively: `rillstone replay` runs the native plug-in against its recording to the end
# and finds the log ending as the report's own copy of it.
# usage: report_replay.sh <wine64> <build-dir> <package-data-dir> <runner.exe> <ScriptHookRDR2.dll> <Rillstone.asi> <scenario> <native rillstone>
set -euo pipefail
source "$(dirname "$0")/wine_env.sh"

native=$8
if [[ ! -x $native ]]; then
    echo "SKIP: no native rillstone at $native (build the native preset first)"
    exit 77
fi
find_wine "$1"
trap stop_wineserver EXIT
ensure_prefix "$2"
game_dir="$2/wine-tests/report-replay"
make_game_dir "$3" "$4" "$5" "$6"
cp "$7" "$game_dir/scenario.txt"

run_runner --scenario scenario.txt --seed 7
[[ $runner_rc -eq 0 ]] || fail "runner.exe exit code $runner_rc"
runner_said "runner: scenario passed" || fail "the scenario did not pass"

reports=("$game_dir"/Rillstone/Reports/report-*.rsr)
[[ ${#reports[@]} -eq 1 && -f ${reports[0]} ]] || fail "expected one report in Rillstone/Reports"
set +e
"$native" replay "${reports[0]}" > "$game_dir/replay.out" 2>&1
replay_rc=$?
set -e
cat "$game_dir/replay.out"
[[ $replay_rc -eq 0 ]] || fail "rillstone replay exit code $replay_rc"
grep -q "the log ends as the report's copy of it" "$game_dir/replay.out" || fail "the replay did not reach the report's log"
grep -q "help      Rillstone ran into a problem" "$game_dir/replay.out" || true

finish "a report of the real plug-in replays natively to its log"
