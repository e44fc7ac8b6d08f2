#!/usr/bin/env bash
# Installs the Debian packages the build needs, if any are missing; with "fuzz", also clang with
# libFuzzer for scripts/fuzz.sh; with "bench", also valgrind for scripts/bench.sh. apt-get's output goes to build/logs/install-deps.log and is shown
# only when it fails.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/progress.sh

packages=(cmake ninja-build g++ libgtest-dev googletest libbenchmark-dev jq g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine64 wine)
[[ "${1:-}" == "fuzz" ]] && packages+=(clang libclang-rt-dev)
[[ "${1:-}" == "bench" ]] && packages+=(valgrind)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
# With recommends: Wine wants its helpers to set up a prefix.
install_packages() {
    $sudo apt-get update -q && $sudo apt-get install -y -q "${missing[@]}"
}
step install-deps "installing ${#missing[*]} Debian package(s): ${missing[*]}" install_packages
