#!/usr/bin/env bash
# The benchmarks in one table: per steady state, the host calls of a frame against their budget,
# the plug-in's own instructions in a frame (callgrind, the null host's subtracted), its heap
# allocations and file operations, and the frame's time against the null host beside the floor
# of its own host calls; then start-up without its waits, `rillstone check` on a 1 MB Lang.dat
# and the size of Rillstone.asi, with the goals each misses. Builds native and windows first; the
# benchmarks' own output goes to build/logs/. Exits 1 when a replay diverged, a steady frame
# allocated or touched a file, or the recorder found a steady frame asking what it need not.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/progress.sh
scripts/install-deps.sh bench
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

# The plug-in's own instructions in one pass of the frame loop: everything callgrind counts in 200
# passes of the state's steady frame but the null host's (its file, and the hook functions' code
# inlined from headers) and the measuring loop's own.
instructions_per_frame() {
    local state=$1 frames=200 out
    out=$(mktemp)
    if ! RILLSTONE_RECORDINGS=$bin/bench-recordings valgrind --tool=callgrind --callgrind-out-file="$out" \
        --toggle-collect='*measuredFrames*' "$bin/rillstone_replay_bench" --instructions "$state" "$frames" \
        >>"$logs_dir/bench-instructions.log" 2>&1; then
        rm -f "$out"
        echo "?"
        return
    fi
    callgrind_annotate --auto=no --threshold=100 "$out" 2>/dev/null | sed -n '/file:function/,$p' |
        awk -v frames="$frames" '
            /^ *[0-9,]+ / {
                n = $1; gsub(",", "", n)
                if ($0 ~ /null_host\.cpp:|:(nativeInit|nativePush64|nativeCall|scriptWait)( |$)|measuredFrames/) next
                own += n
            }
            END { printf "%.0f\n", own / frames }'
    rm -f "$out"
}

# Host calls a steady frame may make: far from every spot the ped, its position and the event
# count; at the set-up prompt the start tests and the prompt's answers too.
budget_of() {
    case $1 in
    far) echo 3 ;;
    start_prompt) echo 8 ;;
    *) echo 25 ;;
    esac
}

echo
echo "Machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //'), $(g++ --version | head -1)," \
    "native preset ($(grep CMAKE_BUILD_TYPE:STRING $bin/CMakeCache.txt | cut -d= -f2))"
echo
echo "| State | calls | budget | instructions/frame | allocs | file ops | ns/frame | floor ns | goals missed |"
echo "|---|---:|---:|---:|---:|---:|---:|---:|---|"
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
     ($f.host_calls // ""), ($f.allocs // ""), ($f.file_ops // "")] | @tsv' "$replay_json" >"$logs_dir/bench-states.tsv"
# In the order bench/common/steady_states.h lists them.
for state in $(sed -n 's/^ *"\([a-z_]*\)",.*/\1/p' bench/common/steady_states.h); do
    grep -m1 "^$state"$'\t' "$logs_dir/bench-states.tsv" || true
done |
    while IFS=$'\t' read -r state frame floor calls allocs files; do
        if [[ $frame == error:* ]]; then
            echo "| $state | | | | | | ${frame#error: } | | |"
            continue
        fi
        budget=$(budget_of "$state")
        instructions=$(instructions_per_frame "$state")
        missed=$(awk -v c="$calls" -v b="$budget" -v n="$allocs" -v f="$files" 'BEGIN {
            m = ""; if (c > b) m = sprintf("%.0f calls over %d", c - b, b)
            if (n > 0) m = m (m == "" ? "" : "; ") sprintf("%g allocations", n)
            if (f > 0) m = m (m == "" ? "" : "; ") sprintf("%g file operations", f)
            print m }')
        printf '| %s | %.0f | %d | %s | %g | %g | %.0f | %.0f | %s |\n' "$state" "$calls" "$budget" \
            "$instructions" "$allocs" "$files" "$frame" "$floor" "$missed"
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
