#!/usr/bin/env bash
# The autopilot's session with a robbery through the Windows plug-in under Wine, against the same
# session of the native build, in a data folder with the developer mode allowed: the player
# starts with $19.99 and a nugget, calls the bandits with F2 and Z while sweeping the first batch,
# surrenders, runs after the leader, shoots him down, loots him, and pans on until the cradle is
# washed out. What the player saw (with its game times), Rillstone/Log.log without its time
# stamps, the cash and the nuggets at the end must be the same in both.
# usage: autopilot_robbery.sh <wine64> <build-dir> <package-data-dir> <runner.exe> <ScriptHookRDR2.dll>
#                             <Rillstone.asi> <native rillstone>
set -euo pipefail
source "$(dirname "$0")/wine_env.sh"

seed=7
from=-110,1530
cash=1999

runner_timeout=240
find_wine "$1"
trap stop_wineserver EXIT
native=$7
if [[ ! -x "$native" ]]; then
    echo "FAIL: no native rillstone at $native to compare with (build the native preset first)"
    exit 1
fi
ensure_prefix "$2"
game_dir="$2/wine-tests/autopilot-robbery"
make_game_dir "$3" "$4" "$5" "$6"
printf 'DevTools=1\r\nBlipsMode=1\r\n' >"$game_dir/Rillstone/Settings.ini"

# The native session first; it plays a scratch copy of the same data folder.
if ! "$native" play --data "$game_dir/Rillstone" --seed "$seed" --from "$from" --robbery surrender \
    --cash "$cash" --nuggets 1 >"$game_dir/native.out" 2>&1; then
    tail -n 40 "$game_dir/native.out"
    echo "FAIL: the native session did not play to its end"
    exit 1
fi
run_runner --autopilot "$seed" --robbery surrender --at 0 ground "$from" --at 0 cash "$cash" \
    --at 0 item provision_gold_nugget 1 --holds provision_gold_nugget >/dev/null

[[ $runner_rc -eq 0 ]] || fail "runner.exe exit code $runner_rc"
runner_said "runner: protocol violations: 0" || fail "the runner did not report a clean run"
grep -qE '^runner: [0-9]+ ms: the autopilot is done$' "$game_dir/runner.out" ||
    fail "the autopilot did not get to the end: $(grep '^runner: autopilot: ' "$game_dir/runner.out")"
grep -qE '^runner: autopilot: .*, 1 hold-ups$' "$game_dir/runner.out" || fail "the player did not meet one hold-up"

expect_native_session_under_wine
grep -qF 'player    loots G_M_M_UniCriminals_01' "$game_dir/native.seen" || fail "the native player looted no one"
grep -qF 'feed      +$1.00 (gain colour)' "$game_dir/native.seen" || fail "the native player got no cash back"
grep -qxF 'RobberyInteraction: bandit laeders looted, terminating' "$game_dir/native.log" ||
    fail "the native robbery did not end with the leader looted"

native_cash=$(native_section "the player's cash" | sed -n 's/^\(-\?[0-9]*\) cents$/\1/p')
[[ "$native_cash" == "$cash" ]] || fail "the native player ends with ${native_cash:-no} cents, not $cash"
runner_said "runner: player cash: $native_cash cents" || fail "the cash under Wine differs from the native $native_cash cents"
native_nuggets=$(native_section "the player's inventory" | sed -n 's/^provision_gold_nugget //p')
runner_said "runner: player holds ${native_nuggets:-0} provision_gold_nugget" ||
    fail "the native player holds ${native_nuggets:-0} nuggets, the player under Wine another number"

finish "the autopilot's robbery under Wine is the native one: $(wc -l <"$game_dir/wine.seen") lines seen, $cash cents kept"
