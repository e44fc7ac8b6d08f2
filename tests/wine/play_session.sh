#!/usr/bin/env bash
# Plays the Windows plug-in end to end under Wine: lays out a game folder (runner.exe, the
# stand-in ScriptHookRDR2.dll, Rillstone.asi and the Rillstone data folder), runs the runner for
# a few seconds of game time and checks Rillstone/Log.log as the game would leave it.
# usage: play_session.sh <wine64> <build-dir> <package-data-dir> <runner.exe> <ScriptHookRDR2.dll> <Rillstone.asi>
# Exit code 77 (a skip for CTest) when no Wine is installed.
set -euo pipefail

wine=$1
build_dir=$2
package_dir=$3
runner=$4
hook=$5
plugin=$6
game_ms=5000

for candidate in "$wine" "$(command -v wine64 || true)" /usr/lib/wine/wine64 "$(command -v wine || true)"; do
    if [[ -n "$candidate" && -x "$candidate" ]]; then
        wine=$candidate
        break
    fi
    wine=
done
if [[ -z "$wine" ]]; then
    echo "SKIP: no wine64 found"
    exit 77
fi
wineserver=
for candidate in "$(dirname "$wine")/wineserver64" "$(dirname "$wine")/wineserver" "$(command -v wineserver || true)"; do
    if [[ -n "$candidate" && -x "$candidate" ]]; then
        wineserver=$candidate
        break
    fi
done

export WINEPREFIX="$build_dir/wine-prefix"
export WINEDEBUG=-all
# No Mono or Gecko installers, no menu entries: the prefix must come up unattended.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY WAYLAND_DISPLAY

stop_wineserver() {
    # Let the prefix's server finish so that nothing outlives the test holding its output.
    if [[ -n "$wineserver" ]]; then "$wineserver" -w || true; fi
}
trap stop_wineserver EXIT

# A prefix whose first start did not complete is made again from scratch.
ready_marker="$WINEPREFIX/.rillstone-ready"
if [[ ! -f "$ready_marker" ]]; then
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    echo "creating the Wine prefix $WINEPREFIX"
    started=$SECONDS
    timeout 180 "$wine" wineboot --init >"$build_dir/wine-prefix.log" 2>&1 || {
        cat "$build_dir/wine-prefix.log"
        echo "FAIL: wineboot did not complete"
        exit 1
    }
    stop_wineserver
    touch "$ready_marker"
    echo "prefix ready in $((SECONDS - started)) s"
fi

game_dir="$build_dir/wine-game"
rm -rf "$game_dir"
mkdir -p "$game_dir/Rillstone"
cp "$runner" "$hook" "$plugin" "$game_dir/"
if [[ -f "$package_dir/Lang.dat" ]]; then
    cp -R "$package_dir/." "$game_dir/Rillstone/"
    rm -f "$game_dir/Rillstone/Log.log"
else
    printf 'blips.rillstone=Prospecting\n' >"$game_dir/Rillstone/Lang.dat"
    printf 'batch_material_decreament=0.2\n' >"$game_dir/Rillstone/GeneralMeta.dat"
    printf '; spots are built in\n' >"$game_dir/Rillstone/GoldStandLocations.dat"
    : >"$game_dir/Rillstone/RewardsTable.dat"
    : >"$game_dir/Rillstone/TutorialFlags.dat"
    printf 'DevTools=0\nBlipsMode=1\n' >"$game_dir/Rillstone/Settings.ini"
fi

day_before=$(date +%-d/%-m/%Y)
started=$SECONDS
set +e
(cd "$game_dir" && timeout 120 "$wine" runner.exe "$game_ms" --tap F2@3000) >"$game_dir/runner.out" 2>&1
runner_rc=$?
set -e
day_after=$(date +%-d/%-m/%Y)
echo "runner.exe exited with $runner_rc after $((SECONDS - started)) s:"
cat "$game_dir/runner.out"

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

[[ $runner_rc -eq 0 ]] || fail "runner.exe exit code $runner_rc"
grep -q '^runner: protocol violations: 0' "$game_dir/runner.out" || fail "the runner did not report a clean run"
grep -q "^runner: .* frames, $game_ms ms of game time, script running" "$game_dir/runner.out" ||
    fail "the script did not keep running for $game_ms ms of game time"

log="$game_dir/Rillstone/Log.log"
if [[ ! -f "$log" ]]; then
    fail "no $log"
    exit 1
fi
echo "--- Rillstone/Log.log"
cat "$log"
echo "---"

# Text mode on Windows: every line ends with CR LF, and nothing else carries a CR.
lines=$(wc -l <"$log")
crlf_lines=$(grep -c $'\r$' "$log" || true)
bare_crs=$(tr -cd '\r' <"$log" | wc -c)
((lines > 0)) || fail "the log is empty"
[[ "$crlf_lines" -eq "$lines" && "$bare_crs" -eq "$lines" ]] ||
    fail "line ends are not all CR LF ($lines lines, $crlf_lines end in CR LF, $bare_crs CRs)"
[[ "$(tail -c 2 "$log" | od -An -tx1 | tr -d ' \n')" == "0d0a" ]] || fail "the log does not end with CR LF"

mapfile -t raw <"$log"
text=("${raw[@]%$'\r'}")
stamp='^\[([0-9]{1,2})/([0-9]{1,2})/([0-9]{4}) ([0-9]{1,2}):([0-9]{1,2}):([0-9]{1,2})\] '

# The banner: one message of three lines, the time stamp only on the first.
if [[ "${text[0]:-}" =~ ${stamp}Rillstone\ -\ 1\.0\.0$ ]]; then
    day="${BASH_REMATCH[1]}/${BASH_REMATCH[2]}/${BASH_REMATCH[3]}"
    [[ "$day" == "$day_before" || "$day" == "$day_after" ]] || fail "time stamp day $day is not today ($day_before)"
else
    fail "first line is not the time-stamped \"Rillstone - 1.0.0\": ${text[0]:-}"
fi
[[ "${text[1]:-}" == "if you want to report an issue, please attach this file's contents." ]] ||
    fail "second banner line: ${text[1]:-}"
[[ "${text[2]:-}" == "$(printf '=%.0s' {1..75})" ]] || fail "third banner line is not 75 '=': ${text[2]:-}"

# Messages without their time stamps, every other line stamped.
messages=()
for ((k = 3; k < ${#text[@]}; ++k)); do
    if [[ "${text[k]}" =~ $stamp ]]; then
        messages+=("${text[k]#*] }")
    else
        fail "line $((k + 1)) has no time stamp: ${text[k]}"
    fi
done
has_message() {
    local m
    for m in "${messages[@]}"; do [[ "$m" == "$1" ]] && return 0; done
    return 1
}
message_index() {
    local k
    for ((k = 0; k < ${#messages[@]}; ++k)); do [[ "${messages[k]}" == "$1" ]] && echo "$k" && return 0; done
    echo -1
}

# The data files, in load order, each with the line count the loader reports (the last line feed
# counts as one more, empty line).
previous=-1
for name in Lang.dat GeneralMeta.dat GoldStandLocations.dat RewardsTable.dat TutorialFlags.dat; do
    path="Rillstone/$name"
    expected_lines=$(($(tr -cd '\n' <"$game_dir/$path" | wc -c) + 1))
    for message in "loading data file: $path" "data file found: $path" \
        "data file '$path' loaded, lines red: $expected_lines"; do
        at=$(message_index "$message")
        if ((at < 0)); then
            fail "missing log message: $message"
        elif ((at <= previous)); then
            fail "out of order: $message"
        else
            previous=$at
        fi
    done
done

took=
for m in "${messages[@]}"; do
    if [[ "$m" =~ ^initialization\ completed,\ took:\ ([0-9]+)ms$ ]]; then took=${BASH_REMATCH[1]}; fi
done
if [[ -z "$took" ]]; then
    fail "missing \"initialization completed, took: <n>ms\""
elif ((took < 700)); then
    fail "start-up took $took ms of game time, less than its seven 100 ms yields"
fi
! has_message "Something wrong happened" || fail "a frame reported an error"

if ((failures > 0)); then
    echo "$failures check(s) failed"
    exit 1
fi
echo "ok: the plug-in started under Wine and ran $game_ms ms of game time cleanly"
