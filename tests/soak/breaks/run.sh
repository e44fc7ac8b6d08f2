#!/usr/bin/env bash
# Every invariant of the soak seen to fail: each tests/soak/breaks/*.patch breaks one thing in a
# copy of the sources (build/breaks/src), and the soak, run on the seed its header names, must
# fail on the invariant its header names. Every patch is tried, whatever became of the ones
# before it; a summary line per patch at the end. The soak's output is in build/breaks/<patch>.txt.
# Header lines of a patch:  # expect: <invariant>   # soak: <rillstone soak options>
# With HUNT=N, a patch its own seed does not catch is soaked on seeds 1..N (1,000,000 frames each,
# side by side), and the first seed and frame that catch it are printed for its header.
# usage: [HUNT=N] tests/soak/breaks/run.sh [PATCH...]
set -uo pipefail
cd "$(dirname "$0")/../../.." || exit 2
root=$PWD
work=$root/build/breaks
patches=("$@")
if [[ ${#patches[@]} -eq 0 ]]; then
    patches=(tests/soak/breaks/*.patch)
fi
rm -rf "$work/src"
mkdir -p "$work/src"
# A copy of the tracked files as they are now, all newer than anything built from an earlier
# copy (a patched file left in the build would otherwise look up to date).
git ls-files -z | tar --null -T - -cf - | tar -xmf - -C "$work/src"
cmake -S "$work/src" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || exit 2

# The copy lies inside this repository's tree: git must not take it for part of it.
apply() { (cd "$work/src" && GIT_CEILING_DIRECTORIES=$work git apply "$@"); }

seen=0
summary=()
for patch in "${patches[@]}"; do
    name=$(basename "$patch" .patch)
    expect=$(sed -n 's/^# expect: *//p' "$patch")
    options=$(sed -n 's/^# soak: *//p' "$patch")
    out=$work/$name.txt
    : >"$out"
    if ! apply "$root/$patch" >>"$out" 2>&1; then
        summary+=("$name: STALE: the patch no longer applies (see $out)")
        echo "${summary[-1]}"
        continue
    fi
    if ! cmake --build "$work/build" --target rillstone -j8 >>"$out" 2>&1; then
        summary+=("$name: BROKEN: the broken build does not build (see $out)")
    else
        rc=0
        (cd "$work/build" && ./rillstone soak $options) >>"$out" 2>&1 || rc=$?
        failure=$(grep -m1 '^seed [0-9]* frame [0-9]*: ' "$out" || true)
        if ((rc == 1)) && [[ "$failure" == *": $expect: "* ]]; then
            summary+=("$name: caught: $failure")
            seen=$((seen + 1))
        elif ((rc == 1)); then
            summary+=("$name: CAUGHT BY ANOTHER INVARIANT: expected \"$expect\"; $failure")
        else
            summary+=("$name: NOT SEEN: expected the invariant \"$expect\" to fail (exit status $rc); see $out")
        fi
        if [[ "${summary[-1]}" != "$name: caught: "* && -n "${HUNT:-}" ]]; then
            for ((seed = 1; seed <= HUNT; seed++)); do
                (cd "$work/build" && ./rillstone soak --seed "$seed" --frames 1000000) >"$work/$name.hunt$seed.txt" 2>&1 &
            done
            wait
            for ((seed = 1; seed <= HUNT; seed++)); do
                found=$(grep -m1 "^seed $seed frame [0-9]*: $expect: " "$work/$name.hunt$seed.txt" || true)
                if [[ -n "$found" ]]; then
                    frame=$(sed 's/^seed [0-9]* frame \([0-9]*\):.*/\1/' <<<"$found")
                    summary[-1]+=" -- seed $seed catches it: # soak: --seed $seed --frames $frame"
                    break
                fi
            done
        fi
    fi
    echo "${summary[-1]}"
    apply -R "$root/$patch" >>"$out" 2>&1 ||
        { echo "$name: cannot take the patch back; stopping"; exit 2; }
done
echo "== summary"
printf '%s\n' "${summary[@]}"
echo "$seen of ${#patches[@]} broken builds caught by the invariant they break"
((seen == ${#patches[@]}))
