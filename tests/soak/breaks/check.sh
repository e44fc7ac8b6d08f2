#!/usr/bin/env bash
# Every broken build still applies to the sources as they are (git apply --check): a patch the
# code has moved away from fails here, not silently in a long run of run.sh.
# usage: tests/soak/breaks/check.sh
set -uo pipefail
cd "$(dirname "$0")/../../.." || exit 2
stale=0
count=0
for patch in tests/soak/breaks/*.patch; do
    count=$((count + 1))
    if ! grep -q '^# expect: ' "$patch" || ! grep -q '^# soak: .*--seed [0-9]' "$patch"; then
        echo "$patch: the header names no invariant (# expect:) or no seed (# soak: --seed N ...)"
        stale=$((stale + 1))
    elif ! out=$(git apply --check "$patch" 2>&1); then
        echo "$patch: no longer applies; make it again against the current sources:"
        echo "$out" | sed 's/^/    /'
        stale=$((stale + 1))
    fi
done
echo "$((count - stale)) of $count broken builds apply"
((stale == 0))
