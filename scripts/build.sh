#!/usr/bin/env bash
# Configures and builds Belvane into build/ (or $BELVANE_BUILD_DIR).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BELVANE_BUILD_DIR:-$root/build}"
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${BELVANE_BUILD_TYPE:-RelWithDebInfo}" "$@" >/dev/null
# With Ninja, a header that gains Q_OBJECT or a new globbed header does not re-run AUTOMOC by itself:
# make every target's autogen step look again (it only rewrites what changed).
find "$build" -path '*_autogen/timestamp' -delete 2>/dev/null || true
cmake --build "$build"
