# Sourced by the scripts (from the repository's root): each step prints one line, and its output
# goes to a log under build/logs/ that is shown only when the step fails.
logs_dir="$PWD/build/logs"

# step NAME WHAT COMMAND...: runs COMMAND with its output in build/logs/NAME.log; on failure
# shows that log and ends the script with COMMAND's exit status.
step() {
    local name=$1 what=$2 log started rc
    shift 2
    mkdir -p "$logs_dir"
    log="$logs_dir/$name.log"
    printf '%s ... ' "$what"
    started=$SECONDS
    if "$@" >"$log" 2>&1; then
        printf 'done (%d s)\n' $((SECONDS - started))
        return 0
    else
        rc=$?
    fi
    printf 'FAILED (exit status %d); its output, also in %s:\n' "$rc" "$log"
    cat "$log"
    exit "$rc"
}

# build_step PRESET: configures and builds a preset; compiler warnings are shown even when the
# build succeeds.
build_step() {
    local preset=$1
    step "$preset-configure" "$preset: configuring" cmake --preset "$preset"
    step "$preset-build" "$preset: building" cmake --build --preset "$preset"
    if grep -q 'warning:' "$logs_dir/$preset-build.log"; then
        echo "$preset: compiler warnings (the whole output is in $logs_dir/$preset-build.log):"
        grep -A4 'warning:' "$logs_dir/$preset-build.log"
    fi
}

# test_step PRESET: runs the preset's tests; on success shows CTest's closing summary, on failure
# the whole output (each failed test's output and the list of failures).
test_step() {
    local preset=$1 log="$logs_dir/$1-test.log" started=$SECONDS rc=0
    mkdir -p "$logs_dir"
    printf '%s: testing ... ' "$preset"
    ctest --preset "$preset" >"$log" 2>&1 || rc=$?
    if ((rc == 0)); then
        printf 'done (%d s)\n' $((SECONDS - started))
        sed -n '/tests passed, /,$p' "$log" | sed '/^$/d'
        return 0
    fi
    printf 'FAILED; its output, also in %s:\n' "$log"
    cat "$log"
    exit "$rc"
}
