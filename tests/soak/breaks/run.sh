#!/usr/bin/env bash
# Every invariant of the soak seen to fail: each tests/soak/breaks/*.patch breaks one thing in a
# copy of the sources (build/breaks/src), and the soak, run on the seed its header names, must
# fail on the invariant its header names. One line per patch; the soak's output is in
# build/breaks/<patch>.txt.
# Header lines of a patch:  # expect: <invariant>   # soak: <rillstone soak options>
# usage: tests/soak/breaks/run.sh [PATCH...]
set -euo pipefail
cd "$(dirname "$0")/../../.."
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
cmake -S "$work/src" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

seen=0
for patch in "${patches[@]}"; do
    name=$(basename "$patch" .patch)
    expect=$(sed -n 's/^# expect: *//p' "$patch")
    options=$(sed -n 's/^# soak: *//p' "$patch")
    out=$work/$name.txt
    patch -d "$work/src" -p1 --quiet <"$patch"
    if ! cmake --build "$work/build" --target rillstone -j8 >"$out" 2>&1; then
        echo "$name: the broken build does not build (see $out)"
        patch -d "$work/src" -p1 -R --quiet <"$patch"
        exit 1
    fi
    rc=0
    (cd "$work/build" && ./rillstone soak $options) >>"$out" 2>&1 || rc=$?
    patch -d "$work/src" -p1 -R --quiet <"$patch"
    failure=$(grep -m1 '^seed [0-9]* frame [0-9]*: ' "$out" || true)
    if ((rc == 1)) && [[ "$failure" == *": $expect: "* ]]; then
        echo "$name: fails as it should: $failure"
        seen=$((seen + 1))
    else
        echo "$name: NOT SEEN: expected the invariant \"$expect\" to fail (exit status $rc); see $out"
    fi
done
echo "$seen of ${#patches[@]} broken builds caught by the invariant they break"
((seen == ${#patches[@]}))
