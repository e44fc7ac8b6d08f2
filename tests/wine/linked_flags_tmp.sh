#!/usr/bin/env bash
# The station scenario with a TutorialFlags.dat.tmp left behind, first as a symbolic link to a file
# outside the game, then as a stale file of a save cut short. The link is neither written through
# nor removed (under Wine removing it would remove what it names): the save fails and says so, and
# both files keep their content. The stale file is removed and the save goes through.
# usage: linked_flags_tmp.sh <wine64> <build-dir> <package-data-dir> <runner.exe> <ScriptHookRDR2.dll> <Rillstone.asi>
set -euo pipefail
source "$(dirname "$0")/wine_env.sh"

find_wine "$1"
trap stop_wineserver EXIT
ensure_prefix "$2"

game_dir="$2/wine-tests/linked-flags-tmp"
make_game_dir "$3" "$4" "$5" "$6"
flags="$game_dir/Rillstone/TutorialFlags.dat"
elsewhere="$2/wine-tests/linked-flags-tmp-precious.txt"
printf 'precious\n' >"$elsewhere"
ln -s "$elsewhere" "$flags.tmp"
run_runner --scenario station --holds provision_gold_nugget
[[ $runner_rc -eq 0 ]] || fail "runner.exe exit code $runner_rc"
runner_said "runner: protocol violations: 0" || fail "the runner did not report a clean run"
if read_log; then
    expect_in_order "Tutorials: triggered: how_to_1" "saving Rillstone/TutorialFlags.dat" \
        "save failed in file: Rillstone/TutorialFlags.dat"
    [[ $(message_index "Something wrong happened") -lt 0 ]] || fail "a frame reported an error"
fi
[[ -f "$elsewhere" && "$(cat "$elsewhere")" == "precious" ]] || fail "the file the link names was changed or removed"
[[ -L "$flags.tmp" ]] || fail "the link was removed"
cmp -s "$flags" "$3/TutorialFlags.dat" || fail "TutorialFlags.dat was changed although the save failed"
rm -f "$elsewhere"

game_dir="$2/wine-tests/stale-flags-tmp"
make_game_dir "$3" "$4" "$5" "$6"
flags="$game_dir/Rillstone/TutorialFlags.dat"
printf 'how_to_1=1\r\nhow_t' >"$flags.tmp"
run_runner --scenario station --holds provision_gold_nugget
[[ $runner_rc -eq 0 ]] || fail "runner.exe exit code $runner_rc (stale file)"
if read_log; then
    expect_in_order "Tutorials: triggered: how_to_1" "saving Rillstone/TutorialFlags.dat" \
        "file saved: Rillstone/TutorialFlags.dat"
fi
tr -d '\r' <"$flags" | grep -qx 'how_to_1=1' || fail "TutorialFlags.dat does not record how_to_1"
[[ ! -e "$flags.tmp" ]] || fail "the stale temporary file was left beside the flags file"

finish "under Wine a link left as the temporary flags file was not written through, a stale one was replaced"
