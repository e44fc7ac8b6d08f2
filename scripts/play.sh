#!/usr/bin/env bash
# Builds everything (progress only; the output is in build/logs/), then plays a prospecting
# session in the simulated game and prints the log and what the player saw.
set -euo pipefail
cd "$(dirname "$0")/.."
echo "Rillstone: installing what is missing, building, then playing a session in the simulated game"
scripts/build.sh
echo
build/native/rillstone play "$@"
