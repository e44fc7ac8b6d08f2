#!/usr/bin/env bash
# Installs the release zip as a player would: unzipped into an empty game folder beside the
# stand-in ScriptHookRDR2.dll (and the runner that plays the game), with no TutorialFlags.dat.
# Start-up completes, the fourteen spots get their blips, and the first tutorial shown writes
# the flags file.
# usage: release_zip.sh <wine64> <build-dir> <rillstone-x.y.z.zip> <runner.exe> <ScriptHookRDR2.dll> <cmake>
set -euo pipefail
source "$(dirname "$0")/wine_env.sh"

zip=$3 cmake=$6
find_wine "$1"
trap stop_wineserver EXIT
ensure_prefix "$2"
game_dir="$2/wine-tests/release-zip"
rm -rf "$game_dir"
mkdir -p "$game_dir"
cp "$4" "$5" "$game_dir/"
(cd "$game_dir" && "$cmake" -E tar xf "$zip")

# What the zip holds, and nothing the plug-in writes itself.
contents=$(cd "$game_dir" && find Rillstone.asi Rillstone Rillstone-README.txt -type f | sort | tr '\n' ' ')
[[ "$contents" == "Rillstone-README.txt Rillstone.asi Rillstone/GeneralMeta.dat Rillstone/GoldStandLocations.dat Rillstone/Lang.dat Rillstone/RewardsTable.dat Rillstone/Settings.ini " ]] ||
    fail "unexpected zip contents: $contents"
grep -q $'\r$' "$game_dir/Rillstone-README.txt" || fail "the install note does not have Windows line ends"

# The station scenario shows the first tutorial; --echo lists every host call on stderr.
run_runner --scenario station --echo >/dev/null
[[ $runner_rc -eq 0 ]] || fail "runner.exe exit code $runner_rc"
runner_said "runner: protocol violations: 0" || fail "the runner did not report a clean run"

# The blips made for the spots before the station: fourteen, each named from Lang.dat.
spot_name=$(sed -n 's/^blips\.rillstone=//p' "$game_dir/Rillstone/Lang.dat")
before_station=$(sed -n '/^runner: [0-9]* ms: event RILLSTONE_CREATE_STATION/q;p' "$game_dir/runner.out")
blips=$(grep -c 'blip at coords(' <<<"$before_station" || true)
named=$(grep -c "set blip name(.*$spot_name" <<<"$before_station" || true)
removed=$(grep -c 'remove blip(' <<<"$before_station" || true)
[[ $blips -eq 14 && $named -eq 14 && $removed -eq 0 ]] ||
    fail "before the station: $blips blips made, $named named \"$spot_name\", $removed removed (want 14, 14, 0)"

if read_log; then
    expect_in_order "loading data file: Rillstone/TutorialFlags.dat" \
        "unable to load from data file, please make sure it exists." \
        "TutorialFlags didn't load properly, continuing anyway."
    took=0
    for m in "${messages[@]}"; do [[ "$m" =~ ^initialization\ completed,\ took:\ [0-9]+ms$ ]] && took=1; done
    ((took)) || fail "start-up did not complete"
    expect_in_order "Tutorials: triggered: how_to_1" "file saved: Rillstone/TutorialFlags.dat"
    [[ $(message_index "Something wrong happened") -lt 0 ]] || fail "a frame reported an error"
fi
[[ -f "$game_dir/Rillstone/TutorialFlags.dat" ]] || fail "the first tutorial did not write TutorialFlags.dat"

finish "the release zip installs into an empty game folder and starts under Wine"
