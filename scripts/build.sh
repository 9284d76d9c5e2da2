#!/usr/bin/env bash
# Configures and builds Belvane into build/ (or $BELVANE_BUILD_DIR).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BELVANE_BUILD_DIR:-$root/build}"
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${BELVANE_BUILD_TYPE:-RelWithDebInfo}" "$@" >/dev/null
cmake --build "$build"
