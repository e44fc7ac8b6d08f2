#!/usr/bin/env bash
# Builds everything, then plays a prospecting session in the simulated game and prints the log
# and what the player saw.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
build/native/rillstone play "$@"
