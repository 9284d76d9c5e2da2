#!/usr/bin/env bash
# The demo, on a Debian 12 machine: installs what is missing, builds, starts the stand-in back end
# (http://127.0.0.1:8000/api/v1, realtime on 8080) and opens Belvane, signed out, pointed at it.
# Belvane keeps its token in the desktop's Secret Service; where none runs, the demo starts a
# throw-away one that goes with it. Close the window (or Ctrl+C) to end; the stand-in stops too.
#
#   scripts/demo.sh [--check]
#
# It builds only the application and the stand-in, in build/ (a folder the tests built is reused
# as it is). --check does all of it and ends by itself once the sign-in page shows on the display
# (Xvfb where there is none), with a screenshot in build/demo-connexion.png; it exits non-zero when
# the page does not come.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BELVANE_BUILD_DIR:-$root/build}"
check=0
case "${1:-}" in
  --check) check=1 ;;
  "") ;;
  *) echo "usage: $0 [--check]" >&2; exit 2 ;;
esac

"$root/scripts/install-deps.sh"
BELVANE_BUILD_TARGETS="Belvane belvane-standin" "$root/scripts/build.sh"
app=("$build/bin/Belvane")
((check)) && app=("$root/scripts/demo-check.sh" "$build/bin/Belvane" "$build/demo-connexion.png")

tmp="$(mktemp -d "${TMPDIR:-/tmp}/belvane-demo.XXXXXX")"
standin=""
finir() {
  if [ -n "$standin" ]; then
    kill "$standin" 2>/dev/null || true
    wait "$standin" 2>/dev/null || true
  fi
  rm -rf "$tmp"
}
trap finir EXIT
trap 'exit 130' INT TERM

# A fresh stand-in each time: the tokens of an earlier run are unknown to it, so Belvane opens
# signed out even where an old token is still stored.
"$build/bin/belvane-standin" --quiet >"$tmp/standin.out" 2>"$tmp/standin.err" &
standin=$!
for _ in $(seq 1 150); do
  grep -q '^belvane-standin: http=' "$tmp/standin.out" && break
  if ! kill -0 "$standin" 2>/dev/null; then
    cat "$tmp/standin.err" >&2
    echo "Le back end de démonstration n'a pas démarré : les ports 8000 et 8080 sont-ils libres ?" >&2
    exit 1
  fi
  sleep 0.1
done
grep -q '^belvane-standin: http=' "$tmp/standin.out" || { echo "Le back end de démonstration ne répond pas." >&2; exit 1; }

cat <<'TEXTE'
Back end de démonstration : http://127.0.0.1:8000/api/v1 (Institut Les Tilleuls)
  admin@belvane.test      / belvane-admin       (administratrice)
  praticien@belvane.test  / belvane-praticien   (praticienne)
TEXTE

service_secret() {
  [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || return 1
  local q=(dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus)
  # Running, not merely activatable: a keyring started on demand would stay locked.
  "${q[@]}" org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q "boolean true"
}

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # Nothing to show a window on: it runs on a virtual display, in a session of its own.
  echo "Aucun affichage graphique : Belvane tourne sur un écran virtuel (Xvfb). Ctrl+C pour arrêter."
  "$root/scripts/private-session.sh" --keyring --display -- "${app[@]}"
elif service_secret; then
  "${app[@]}"
else
  # A Secret Service of its own on a private bus, its keyring in a throw-away folder; the display
  # and the rest of the desktop stay the user's.
  echo "Aucun Secret Service sur ce bureau : la démo en démarre un, effacé à la fin."
  mkdir -p "$tmp/donnees"
  [ -n "${XDG_RUNTIME_DIR:-}" ] || { mkdir -p -m 700 "$tmp/runtime"; export XDG_RUNTIME_DIR="$tmp/runtime"; }
  XDG_DATA_HOME="$tmp/donnees" dbus-run-session --config-file="$root/scripts/session-bus.conf" -- sh -c '
    printf demo | gnome-keyring-daemon --unlock --components=secrets >/dev/null
    i=0
    until dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
          org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q "boolean true"; do
      i=$((i + 1)); [ "$i" -gt 100 ] && { echo "gnome-keyring n'\''a pas démarré" >&2; exit 1; }
      sleep 0.05
    done
    exec "$@"' sh "${app[@]}" 2> >(grep -v "Failed to set fd limit" >&2)
fi
