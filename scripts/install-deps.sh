#!/usr/bin/env bash
# Installs the Debian packages the build needs, if any are missing; with "fuzz", also clang
# with libFuzzer for scripts/fuzz.sh.
set -euo pipefail

packages=(cmake ninja-build g++ libgtest-dev googletest libbenchmark-dev g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine64 wine)
[[ "${1:-}" == "fuzz" ]] && packages+=(clang libclang-rt-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
# With recommends: Wine wants its helpers to set up a prefix.
$sudo apt-get install -y -qq "${missing[@]}"
