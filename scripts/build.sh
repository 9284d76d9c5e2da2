#!/usr/bin/env bash
# Configures and builds Belvane into build/ (or $BELVANE_BUILD_DIR).
#
# The build type is $BELVANE_BUILD_TYPE, else the one the folder was configured with, else
# RelWithDebInfo: a folder built by the tests is reused as it is, never rebuilt in another type.
# $BELVANE_BUILD_TARGETS (space-separated) builds only those targets; arguments go to cmake's
# configure step (-D options).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BELVANE_BUILD_DIR:-$root/build}"
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
type="${BELVANE_BUILD_TYPE:-}"
if [ -z "$type" ] && [ -f "$build/CMakeCache.txt" ]; then
  type="$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")"
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${type:-RelWithDebInfo}" "$@" >/dev/null
# With Ninja, a header that gains Q_OBJECT or a new globbed header does not re-run AUTOMOC by itself:
# make every target's autogen step look again (it only rewrites what changed).
find "$build" -path '*_autogen/timestamp' -delete 2>/dev/null || true
targets=()
for t in ${BELVANE_BUILD_TARGETS:-}; do
  targets+=(--target "$t")
done
cmake --build "$build" "${targets[@]}"
