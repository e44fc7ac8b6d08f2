#!/usr/bin/env bash
# Long fuzzing: builds the libFuzzer targets with clang (ASan+UBSan) in build/fuzz and runs each
# for SECONDS (default 600) on its committed corpus. New inputs that reach new code are merged
# into fuzz/corpus/<target>/; a crash, a timeout or a leak is copied there as a regression seed,
# so that the replay tests of the test suite keep failing on it until it is fixed.
# usage: scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
shift || true
[[ "$seconds" =~ ^[0-9]+$ ]] || { echo "usage: $0 [SECONDS] [TARGET...]" >&2; exit 2; }
scripts/install-deps.sh fuzz

build=build/fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DRILLSTONE_FUZZ=ON >/dev/null
cmake --build "$build" --target rillstone_fuzzers -j8

targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
    for source in fuzz/*_fuzz.cpp; do
        name=$(basename "$source" _fuzz.cpp)
        targets+=("$name")
    done
fi

findings=0
summary=()
for name in "${targets[@]}"; do
    corpus=fuzz/corpus/$name
    work=$build/corpus/$name
    artifacts=$build/findings/$name
    log=$build/fuzz-$name.log
    merge_log=$build/merge-$name.log
    mkdir -p "$corpus" "$work" "$artifacts"
    echo "== $name: $seconds s (log: $log)"
    set +e
    # New inputs go to the work corpus first; the committed seeds are only read here.
    "$build/rillstone_fuzz_$name" -max_total_time="$seconds" -max_len=8192 -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$artifacts/" "$work" "$corpus" >"$log" 2>&1
    rc=$?
    set -e
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    before=$(find "$corpus" -type f | wc -l)
    # Only what adds coverage to the committed seeds joins them.
    "$build/rillstone_fuzz_$name" -merge=1 -max_len=8192 -timeout=10 "$corpus" "$work" >"$merge_log" 2>&1 || true
    added=$(($(find "$corpus" -type f | wc -l) - before))
    found=0
    for artifact in "$artifacts"/*; do
        [[ -f "$artifact" ]] || continue
        seed="$corpus/regression_$(basename "$artifact")"
        mv "$artifact" "$seed"
        echo "   finding: $seed"
        found=$((found + 1))
    done
    if ((rc != 0 && found == 0)); then
        echo "   the fuzzer stopped with exit code $rc and no input; see $log"
        found=1
    fi
    findings=$((findings + found))
    summary+=("$name: ${runs:-?} runs, $added new seeds, $found findings")
    ((found == 0)) || grep -v -E '^#[0-9]+' "$log" | tail -n 40
done

echo "== summary"
printf '%s\n' "${summary[@]}"
if ((findings > 0)); then
    echo "$findings finding(s): fix them; the regression_* seeds stay in fuzz/corpus/ (git add them)"
    exit 1
fi
