#!/usr/bin/env bash
# Runs the tests with the machine's clock moved (libfaketime) to the instants where the calendar
# turns: the end of a week, of a month and of a year, a month's first days, a leap day, both changes
# of hour in Paris, a Friday at noon and a Thursday night in UTC. Each instant starts every test
# process anew at that time, and the clock runs on from there. Prints the instants that failed;
# exits 1 if any did.
#
#   scripts/test-instants.sh [--build DIR] [--only N] [ctest arguments...]
#
# --only N runs the Nth instant of the table alone (from 1). Without ctest arguments the whole
# suite runs; `-R '^tst_e2e_'` keeps the end-to-end tests.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BELVANE_BUILD_DIR:-$root/build}"
only=0
while (($#)); do
  case "$1" in
    --build) build="$2"; shift 2 ;;
    --only) only="$2"; shift 2 ;;
    *) break ;;
  esac
done
command -v faketime >/dev/null || { echo "faketime is missing: scripts/install-deps.sh installs it" >&2; exit 2; }

# Time zone of the machine | instant in that zone.
instants=(
  "UTC|2026-12-18 12:00:00"
  "Europe/Paris|2026-12-20 23:30:00"
  "Europe/Paris|2026-12-21 00:30:00"
  "Europe/Paris|2026-12-31 23:30:00"
  "Europe/Paris|2027-01-01 00:30:00"
  "Europe/Paris|2027-01-06 10:00:00"
  "Europe/Paris|2027-02-01 09:00:00"
  "Europe/Paris|2027-07-02 12:00:00"
  "Europe/Paris|2027-03-28 03:30:00"
  "Europe/Paris|2027-10-31 02:30:00"
  "Europe/Paris|2027-10-31 23:30:00"
  "Europe/Paris|2028-02-29 10:00:00"
  "UTC|2026-12-17 23:30:00"
)
(($#)) || set -- -j "$(nproc)"
failed=()
n=0
for entry in "${instants[@]}"; do
  n=$((n + 1))
  ((only == 0 || only == n)) || continue
  zone="${entry%%|*}"
  instant="${entry#*|}"
  echo "== $instant ($zone)"
  # Qt's timers run on the monotonic clock: it is left alone.
  if ! TZ="$zone" FAKETIME_DONT_FAKE_MONOTONIC=1 faketime "$instant" \
      ctest --test-dir "$build" --output-on-failure --timeout 300 "$@"; then
    failed+=("$instant ($zone)")
  fi
done
if ((${#failed[@]})); then
  printf 'failed at: %s\n' "${failed[@]}"
  exit 1
fi
