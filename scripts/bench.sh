#!/usr/bin/env bash
# The benchmarks in one table: each steady state's frame against the null host and the floor of
# its own host calls, start-up without its waits, `rillstone check` on a 1 MB Lang.dat and the size
# of Rillstone.asi, with the goals each misses. Builds native and windows first; the benchmarks'
# own output goes to build/logs/. Exits 1 when a replay diverged or a steady frame allocated.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/progress.sh
scripts/install-deps.sh
build_step native
build_step windows

bin=build/native
replay_json=$logs_dir/bench-replay.json
data_json=$logs_dir/bench-data.json
step bench-record "recording the steady states in the simulated game" \
    "$bin/rillstone_record" "$bin/bench-recordings"
replay_rc=0
printf 'replaying them against the null host ... '
"$bin/rillstone_replay_bench" --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true \
    --benchmark_out="$replay_json" --benchmark_out_format=json >"$logs_dir/bench-replay.log" 2>&1 || replay_rc=$?
((replay_rc == 0)) && echo done || echo "FAILED (exit status $replay_rc); see $logs_dir/bench-replay.log"
step bench-data "checking a folder with a 1 MB Lang.dat" \
    "$bin/rillstone_bench" --benchmark_filter='^BM_CheckLargeFolder$' --benchmark_repetitions=3 \
    --benchmark_report_aggregates_only=true --benchmark_out="$data_json" --benchmark_out_format=json

echo
echo "Machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //'), $(g++ --version | head -1)," \
    "native preset ($(grep CMAKE_BUILD_TYPE:STRING $bin/CMakeCache.txt | cut -d= -f2))"
echo
echo "| State | ns/frame | floor ns | ratio | calls | allocs | goals missed |"
echo "|---|---:|---:|---:|---:|---:|---|"
# Per state: the medians of the frame and of the floor, or the error that stopped them.
jq -r '
  [.benchmarks[] | select(.aggregate_name == "median" or .error_occurred == true)] as $runs
  | ($runs | map(.run_name | select(startswith("BM_Frame/")) | split("/")[1])
     | reduce .[] as $s ([]; if index([$s]) then . else . + [$s] end))[] as $state
  | ($runs | map(select(.run_name == "BM_Frame/" + $state)) | first) as $f
  | ($runs | map(select(.run_name == "BM_Floor/" + $state)) | first) as $b
  | [$state,
     (if $f.error_occurred then "error: " + $f.error_message else ($f.real_time | tostring) end),
     (if ($b == null or $b.error_occurred) then "" else ($b.real_time | tostring) end),
     ($f.host_calls // ""), ($f.allocs // "")] | @tsv' "$replay_json" |
    while IFS=$'\t' read -r state frame floor calls allocs; do
        if [[ $frame == error:* ]]; then
            echo "| $state | ${frame#error: } | | | | | |"
            continue
        fi
        ratio=$(awk -v a="$frame" -v b="$floor" 'BEGIN { printf "%.2f", a / b }')
        missed=$(awk -v r="$ratio" -v n="$allocs" 'BEGIN {
            m = ""; if (r > 1.3) m = sprintf("ratio %.0f%% over 1.3", (r / 1.3 - 1) * 100)
            if (n > 0) m = m (m == "" ? "" : "; ") sprintf("%g allocations", n)
            print m }')
        printf '| %s | %.0f | %.0f | %s | %.0f | %g | %s |\n' "$state" "$frame" "$floor" "$ratio" "$calls" "$allocs" "$missed"
    done
echo
startup=$(jq -r '.benchmarks[] | select(.run_name == "BM_StartUp" and .aggregate_name == "median") | "\(.real_time) \(.allocs)"' "$replay_json")
read -r startup_us startup_allocs <<<"${startup:-0 0}"
check_ms=$(jq -r '.benchmarks[] | select(.run_name == "BM_CheckLargeFolder" and .aggregate_name == "median") | .real_time' "$data_json")
asi=build/windows/Rillstone.asi
asi_bytes=$(stat -c %s "$asi")
echo "| Work | time | goal |"
echo "|---|---:|---|"
awk -v us="$startup_us" -v n="$startup_allocs" 'BEGIN {
    printf "| start-up without its waits (%g allocations) | %.0f µs | %s |\n", n, us,
        us < 2000 ? "under 2 ms" : sprintf("missed: %.0f%% over 2 ms", (us / 2000 - 1) * 100) }'
awk -v ms="$check_ms" 'BEGIN { printf "| rillstone check, 1 MB Lang.dat | %.0f ms | |\n", ms }'
awk -v b="$asi_bytes" 'BEGIN {
    printf "| Rillstone.asi | %.2f MB (%d bytes) | %s |\n", b / 1048576, b,
        b < 1.5 * 1048576 ? "under 1.5 MB" : sprintf("missed: %.0f%% over 1.5 MB", (b / 1572864 - 1) * 100) }'
exit "$replay_rc"
