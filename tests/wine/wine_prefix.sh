#!/usr/bin/env bash
# Makes the build directory's Wine prefix the other Wine tests run in (their fixture), so that its
# one-time cost shows on its own. Each test would make it too when run alone.
# usage: wine_prefix.sh <wine64> <build-dir>
set -euo pipefail
source "$(dirname "$0")/wine_env.sh"

find_wine "$1"
trap stop_wineserver EXIT
ensure_prefix "$2"
"$wine" --version
echo "ok: Wine prefix $WINEPREFIX is ready"
