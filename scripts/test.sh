#!/usr/bin/env bash
# Installs what is missing, builds and runs every test; then the end-to-end tests again with the
# clock moved to two instants where the calendar turns (scripts/test-instants.sh runs the whole
# table of them on demand).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BELVANE_BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
cd "$build"
ctest --output-on-failure -j "$(nproc)" --timeout 300
# A month's last day that is a Sunday, late at night, on the 25-hour day of the autumn change; and a
# month's first day, a Monday at opening time, when the month has no payment yet and the week no
# appointment done (the night of the spring change is in scripts/test-instants.sh). The end-to-end
# tests wait more than they compute: twice the jobs.
for instant in "2027-10-31 23:30:00" "2027-02-01 09:00:00"; do
  echo "== end-to-end tests at $instant (Europe/Paris)"
  TZ=Europe/Paris FAKETIME_DONT_FAKE_MONOTONIC=1 faketime "$instant" \
    ctest --output-on-failure -j "$((2 * $(nproc)))" --timeout 300 -R '^tst_(e2e|standin)'
done
