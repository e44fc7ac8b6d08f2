#!/usr/bin/env bash
# Builds everything: the native tests, tools and simulated game, and the Windows Rillstone.asi
# with its stand-in hook and runner.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
for preset in native windows; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
done
