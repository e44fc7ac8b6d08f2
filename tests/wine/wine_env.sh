# Shared by the Wine tests (sourced): finding Wine, the one Wine prefix of a build directory, a
# game folder per test, running runner.exe and reading Rillstone/Log.log.

# Sets $wine and $wineserver; exits 77 (a skip for CTest) only when no Wine is installed at all,
# and not on CI. A Wine that is there but does not work fails the test instead.
find_wine() {
    local hint=$1 candidate
    wine=
    for candidate in "$hint" /usr/lib/wine/wine64 "$(command -v wine64 || true)" "$(command -v wine || true)"; do
        if [[ -n "$candidate" && -x "$candidate" ]]; then
            wine=$candidate
            break
        fi
    done
    if [[ -z "$wine" ]]; then
        # CI installs Wine first (scripts/install-deps.sh): there a missing Wine is a fault.
        if [[ "${CI:-}" == "true" ]]; then
            echo "FAIL: no wine64 installed on CI"
            exit 1
        fi
        echo "SKIP: no wine64 installed (scripts/install-deps.sh installs it)"
        exit 77
    fi
    wineserver=
    for candidate in "$(dirname "$wine")/wineserver64" "$(dirname "$wine")/wineserver" \
        "$(command -v wineserver || true)"; do
        if [[ -n "$candidate" && -x "$candidate" ]]; then
            wineserver=$candidate
            break
        fi
    done
    export WINEDEBUG=-all
    # No Mono or Gecko installers, no menu entries: the prefix must come up unattended.
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    unset DISPLAY WAYLAND_DISPLAY
}

stop_wineserver() {
    # Let the prefix's server finish so that nothing outlives the test holding its output.
    if [[ -n "${wineserver:-}" ]]; then "$wineserver" -w || true; fi
}

# Makes $build_dir/wine-prefix once; tests running at the same time wait for the one making it.
# A prefix whose first start did not complete is made again from scratch.
ensure_prefix() {
    local build_dir
    build_dir=$(cd "$1" && pwd) # Wine takes only an absolute prefix path
    export WINEPREFIX="$build_dir/wine-prefix"
    local marker="$WINEPREFIX/.rillstone-ready"
    [[ -f "$marker" ]] && return 0
    exec 9>"$build_dir/wine-prefix.lock"
    flock 9
    if [[ ! -f "$marker" ]]; then
        rm -rf "$WINEPREFIX"
        mkdir -p "$WINEPREFIX"
        echo "creating the Wine prefix $WINEPREFIX"
        local started=$SECONDS
        if ! timeout 180 "$wine" wineboot --init >"$build_dir/wine-prefix.log" 2>&1; then
            cat "$build_dir/wine-prefix.log"
            echo "FAIL: wineboot did not complete"
            exit 1
        fi
        stop_wineserver
        touch "$marker"
        echo "prefix ready in $((SECONDS - started)) s"
    fi
    flock -u 9
    exec 9>&-
}

# Lays out $game_dir: the three binaries and the shipped data folder without its log.
make_game_dir() {
    local package_dir=$1 runner=$2 hook=$3 plugin=$4
    rm -rf "$game_dir"
    mkdir -p "$game_dir/Rillstone"
    cp "$runner" "$hook" "$plugin" "$game_dir/"
    cp -R "$package_dir/." "$game_dir/Rillstone/"
    rm -f "$game_dir/Rillstone/Log.log"
}

# Runs runner.exe in $game_dir with the given arguments; sets $runner_rc and prints its output,
# which stays in $game_dir/runner.out (without CRs).
run_runner() {
    local started=$SECONDS
    set +e
    (cd "$game_dir" && timeout "${runner_timeout:-120}" "$wine" runner.exe "$@") >"$game_dir/runner.raw" 2>&1
    runner_rc=$?
    set -e
    # The runner's stdout is in text mode: its lines end with CR LF.
    tr -d '\r' <"$game_dir/runner.raw" >"$game_dir/runner.out"
    echo "runner.exe $* exited with $runner_rc after $((SECONDS - started)) s:"
    cat "$game_dir/runner.out"
}

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

runner_said() {
    grep -qxF -- "$1" "$game_dir/runner.out"
}

# Reads Rillstone/Log.log into $messages (each message's first line without its time stamp) and
# checks the text-mode line ends: every line ends with CR LF and nothing else carries a CR.
read_log() {
    log="$game_dir/Rillstone/Log.log"
    messages=()
    if [[ ! -f "$log" ]]; then
        fail "no $log"
        return 1
    fi
    echo "--- Rillstone/Log.log"
    cat "$log"
    echo "---"
    check_crlf "$log"
    local stamp='^\[[0-9]{1,2}/[0-9]{1,2}/[0-9]{4} [0-9]{1,2}:[0-9]{1,2}:[0-9]{1,2}\] ' line
    mapfile -t log_lines <"$log"
    log_lines=("${log_lines[@]%$'\r'}")
    for line in "${log_lines[@]}"; do
        [[ "$line" =~ $stamp ]] && messages+=("${line#*] }")
    done
    return 0
}

check_crlf() {
    local file=$1 lines crlf_lines bare_crs
    lines=$(wc -l <"$file")
    crlf_lines=$(grep -c $'\r$' "$file" || true)
    bare_crs=$(tr -cd '\r' <"$file" | wc -c)
    ((lines > 0)) || fail "$file is empty"
    [[ "$crlf_lines" -eq "$lines" && "$bare_crs" -eq "$lines" ]] ||
        fail "line ends of $file are not all CR LF ($lines lines, $crlf_lines end in CR LF, $bare_crs CRs)"
    [[ "$(tail -c 2 "$file" | od -An -tx1 | tr -d ' \n')" == "0d0a" ]] || fail "$file does not end with CR LF"
}

# A "== NAME" section of the native `rillstone play` output in $game_dir/native.out.
native_section() { sed -n "/^== $1\$/,/^== \\|^session played: /{/^== \\|^session played: /!p}" "$game_dir/native.out"; }

# A log's messages without their time stamps or CRs.
unstamp() { tr -d '\r' | sed -E 's/^\[[0-9]{1,2}\/[0-9]{1,2}\/[0-9]{4} [0-9]{1,2}:[0-9]{1,2}:[0-9]{1,2}\] //'; }

# Writes what the player saw and the log, native ($game_dir/native.seen, native.log) and under Wine
# (wine.seen from runner.out, wine.log), and fails unless each pair is the same.
expect_native_session_under_wine() {
    native_section "what the player saw" >"$game_dir/native.seen"
    sed -n 's/^runner: seen: //p' "$game_dir/runner.out" >"$game_dir/wine.seen"
    [[ -s "$game_dir/native.seen" ]] || fail "the native session saw nothing"
    diff -u "$game_dir/native.seen" "$game_dir/wine.seen" >"$game_dir/seen.diff" ||
        fail "what the player saw differs from the native session:$(echo; head -n 40 "$game_dir/seen.diff")"
    native_section "Rillstone\\/Log.log" | unstamp >"$game_dir/native.log"
    [[ -f "$game_dir/Rillstone/Log.log" ]] || fail "no Rillstone/Log.log"
    check_crlf "$game_dir/Rillstone/Log.log"
    unstamp <"$game_dir/Rillstone/Log.log" >"$game_dir/wine.log"
    diff -u "$game_dir/native.log" "$game_dir/wine.log" >"$game_dir/log.diff" ||
        fail "the log differs from the native session's:$(echo; head -n 40 "$game_dir/log.diff")"
}

message_index() {
    local k
    for ((k = 0; k < ${#messages[@]}; ++k)); do [[ "${messages[k]}" == "$1" ]] && echo "$k" && return 0; done
    echo -1
}

message_count() {
    local m n=0
    for m in "${messages[@]}"; do [[ "$m" == "$1" ]] && n=$((n + 1)); done
    echo "$n"
}

# Each message must be logged once, after the ones before it.
expect_in_order() {
    local previous=-1 message at
    for message in "$@"; do
        at=$(message_index "$message")
        if ((at < 0)); then
            fail "missing log message: $message"
        elif ((at <= previous)); then
            fail "out of order: $message"
        else
            [[ $(message_count "$message") -eq 1 ]] || fail "logged more than once: $message"
            previous=$at
        fi
    done
}

# The game's name hash (Jenkins one-at-a-time over the lower-cased name), as a signed 32-bit
# number: what the plug-in logs for a hash.
joaat_signed() {
    local name=${1,,} h=0 k c
    for ((k = 0; k < ${#name}; ++k)); do
        printf -v c '%d' "'${name:k:1}"
        h=$(((h + c) & 0xFFFFFFFF))
        h=$(((h + (h << 10)) & 0xFFFFFFFF))
        h=$(((h ^ (h >> 6)) & 0xFFFFFFFF))
    done
    h=$(((h + (h << 3)) & 0xFFFFFFFF))
    h=$(((h ^ (h >> 11)) & 0xFFFFFFFF))
    h=$(((h + (h << 15)) & 0xFFFFFFFF))
    ((h >= 0x80000000)) && h=$((h - 0x100000000))
    echo "$h"
}

finish() {
    if ((failures > 0)); then
        echo "$failures check(s) failed"
        exit 1
    fi
    echo "ok: $1"
}
