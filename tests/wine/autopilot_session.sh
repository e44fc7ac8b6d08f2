#!/usr/bin/env bash
# The autopilot's whole session through the Windows plug-in under Wine, against the same session
# of the native build: from the road to spot 10, a station, a bucket fetched, filled and poured
# twice, batch after batch until the cradle is washed out, and away again. What the player saw
# (with its game times), Rillstone/Log.log without its time stamps and the items the player ends
# with must be the same in both.
# usage: autopilot_session.sh <wine64> <build-dir> <package-data-dir> <runner.exe> <ScriptHookRDR2.dll>
#                             <Rillstone.asi> <native rillstone>
set -euo pipefail
source "$(dirname "$0")/wine_env.sh"

seed=7
refills=1
from=-110,1530
items=(provision_gold_nugget provision_goldtooth provision_silvertooth provision_pebble)

runner_timeout=240
find_wine "$1"
trap stop_wineserver EXIT
native=$7
if [[ ! -x "$native" ]]; then
    echo "FAIL: no native rillstone at $native to compare with (build the native preset first)"
    exit 1
fi
ensure_prefix "$2"
game_dir="$2/wine-tests/autopilot-session"
make_game_dir "$3" "$4" "$5" "$6"

# The native session first, in its own scratch folder.
if ! "$native" play --data "$3" --seed "$seed" --refills "$refills" --from "$from" >"$game_dir/native.out" 2>&1; then
    tail -n 40 "$game_dir/native.out"
    echo "FAIL: the native session did not play to its end"
    exit 1
fi
holds=()
for item in "${items[@]}"; do holds+=(--holds "$item"); done
run_runner --autopilot "$seed" --refills "$refills" --at 0 ground "$from" "${holds[@]}" >/dev/null

[[ $runner_rc -eq 0 ]] || fail "runner.exe exit code $runner_rc"
runner_said "runner: protocol violations: 0" || fail "the runner did not report a clean run"
grep -qE '^runner: [0-9]+ ms: the autopilot is done$' "$game_dir/runner.out" ||
    fail "the autopilot did not get to the end: $(grep '^runner: autopilot: ' "$game_dir/runner.out")"

# What the player saw and the log, time stamps aside.
expect_native_session_under_wine
grep -qxF 'RillstoneManager: gold stand abandoned, cleaning up' "$game_dir/native.log" ||
    fail "the native session did not end with the station removed"

# The finds, item by item.
paid=0
for item in "${items[@]}"; do
    native_count=$(native_section "the player's inventory" | sed -n "s/^$item //p")
    wine_count=$(sed -n "s/^runner: player holds \\([0-9]*\\) $item\$/\\1/p" "$game_dir/runner.out")
    [[ "${native_count:-0}" == "${wine_count:-missing}" ]] ||
        fail "$item: the native player holds ${native_count:-0}, the player under Wine ${wine_count:-none}"
    paid=$((paid + ${native_count:-0}))
done
((paid > 0)) || fail "no find was paid"

finish "the autopilot's session under Wine is the native one: $(wc -l <"$game_dir/wine.seen") lines seen, $paid finds paid"
