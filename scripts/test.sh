#!/usr/bin/env bash
# The whole test suite: native, the real Rillstone.asi under Wine, and the native tests again
# under AddressSanitizer and UndefinedBehaviorSanitizer, and the keyboard race test under
# ThreadSanitizer. One line per step and CTest's summary;
# the full output is in build/logs/ and shown when a step fails.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/progress.sh
echo "Rillstone tests: native, Rillstone.asi under Wine, native under ASan+UBSan, keyboard under TSan"
scripts/install-deps.sh
for preset in native windows sanitize tsan; do
    build_step "$preset"
    test_step "$preset"
done
