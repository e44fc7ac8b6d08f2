#!/usr/bin/env bash
# The long soak: FRAMES frames in all (default 1,000,000), shared among SEEDS seeds (default 4)
# played side by side, natively and again under ASan+UBSan, every invariant checked after every
# frame. Prints each seed's counts and the totals. A seed that fails is appended to
# tests/soak/seeds.txt (commit it), with the one command that replays it.
# usage: scripts/soak.sh [FRAMES] [SEEDS] [FIRST_SEED]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/progress.sh
frames=${1:-1000000}
seeds=${2:-4}
first=${3:-1}
for n in "$frames" "$seeds" "$first"; do
    [[ "$n" =~ ^[0-9]+$ ]] || { echo "usage: $0 [FRAMES] [SEEDS] [FIRST_SEED]" >&2; exit 2; }
done
((seeds > 0)) || { echo "$0: SEEDS must be at least 1" >&2; exit 2; }
per_seed=$(((frames + seeds - 1) / seeds))
echo "Rillstone soak: $((per_seed * seeds)) frames ($seeds seeds from $first, $per_seed frames each), native and ASan+UBSan"
scripts/install-deps.sh
for preset in native sanitize; do
    step "$preset-configure" "$preset: configuring" cmake --preset "$preset"
    step "$preset-soak-build" "$preset: building rillstone" cmake --build --preset "$preset" --target rillstone -j8
done

failed=0
for preset in native sanitize; do
    out=build/logs/soak-$preset
    rm -rf "$out"
    mkdir -p "$out"
    printf '%s: soaking ... ' "$preset"
    started=$SECONDS
    pids=()
    for ((seed = first; seed < first + seeds; seed++)); do
        build/$preset/rillstone soak --seed "$seed" --frames "$per_seed" >"$out/$seed.txt" 2>"$out/$seed.err" &
        pids+=($!)
    done
    bad=()
    for k in "${!pids[@]}"; do
        wait "${pids[$k]}" || bad+=($((first + k)))
    done
    printf 'done (%d s)\n' $((SECONDS - started))
    cat "$out"/*.txt
    for seed in "${bad[@]}"; do
        failed=1
        grep -A1 '^seed [0-9]* frame [0-9]*: ' "$out/$seed.err"
        replay=$(sed -n 's/^replay: rillstone soak --seed [0-9]* --frames \([0-9]*\).*/\1/p' "$out/$seed.err")
        why=$(grep -m1 '^seed [0-9]* frame [0-9]*: ' "$out/$seed.err" | sed 's/^seed [0-9]* frame [0-9]*: //')
        if [[ -n "$replay" ]] && ! grep -q "^$seed " tests/soak/seeds.txt; then
            echo "$seed $replay  $why ($preset)" >>tests/soak/seeds.txt
            echo "kept as a regression case in tests/soak/seeds.txt: $seed $replay"
        fi
    done
    echo "== $preset totals"
    cat "$out"/*.txt | awk '
        /^soak seed/ { frames += $(NF-6); game += $(NF-4) }
        /^  stations/ { gsub(",", ""); st += $2; ba += $4; fi += $6; ro += $8 }
        /^  faults survived/ { faults += $3 }
        /^    / && infaults { n = $NF; $NF = ""; sub(/^ +/, ""); sub(/ +$/, ""); if (!($0 in kind)) names[++k] = $0; kind[$0] += n }
        /^    / && incover { n = $NF; $NF = ""; sub(/^ +/, ""); sub(/ +$/, ""); if (!($0 in cover)) cnames[++c] = $0; cover[$0] += n }
        /^  faults survived/ { infaults = 1; next }
        /^  restless/ { infaults = 0 }
        /^  coverage:/ { incover = 1; next }
        /^  (passed|FAILED)/ { incover = 0 }
        END {
            printf "frames %d, %d s of game time; stations %d, batches %d, finds %d, robberies %d; faults survived %d\n", frames, game, st, ba, fi, ro, faults
            for (i = 1; i <= k; i++) printf "  %-34s %d\n", names[i], kind[names[i]]
            print "coverage (states entered; log lines by kind):"
            for (i = 1; i <= c; i++) printf "  %-80s %d\n", cnames[i], cover[cnames[i]]
        }'
done
if ((failed)); then
    echo "the soak FAILED; replay a seed with: build/native/rillstone soak --seed SEED --frames FRAMES"
    exit 1
fi
