#!/usr/bin/env bash
# Builds everything: the native tests, tools and simulated game, and the Windows Rillstone.asi
# with its stand-in hook, runner and release zip. Build output goes to build/logs/.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/progress.sh
scripts/install-deps.sh
for preset in native windows; do
    build_step "$preset"
done
