#!/usr/bin/env bash
# Runs a command in a throw-away session: its own HOME and XDG folders, a private D-Bus session bus,
# and on request an unlocked gnome-keyring (Secret Service) and an Xvfb display. Nothing of the
# user's own session (keyring, notifications, settings) is reached, and everything is removed after.
#
#   scripts/private-session.sh [--keyring] [--display] -- command [arguments...]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
keyring=0
display=0
while (($#)); do
  case "$1" in
    --keyring) keyring=1 ;;
    --display) display=1 ;;
    --) shift; break ;;
    *) break ;;
  esac
  shift
done
(($#)) || { echo "usage: $0 [--keyring] [--display] -- command [arguments...]" >&2; exit 2; }

tmp="$(mktemp -d "${TMPDIR:-/tmp}/belvane-session.XXXXXX")"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/home" "$tmp/runtime" "$tmp/config" "$tmp/data" "$tmp/cache"
chmod 700 "$tmp/runtime"
export HOME="$tmp/home" XDG_RUNTIME_DIR="$tmp/runtime" XDG_CONFIG_HOME="$tmp/config" \
       XDG_DATA_HOME="$tmp/data" XDG_CACHE_HOME="$tmp/cache"
unset DBUS_SESSION_BUS_ADDRESS DISPLAY WAYLAND_DISPLAY

inner='
  if [ "$BELVANE_SESSION_KEYRING" = 1 ]; then
    printf pw | gnome-keyring-daemon --unlock --components=secrets >/dev/null
    # The daemon takes its bus name a moment after it returns.
    i=0
    until dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
          org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q "boolean true"; do
      i=$((i + 1))
      if [ "$i" -gt 100 ]; then echo "gnome-keyring did not start" >&2; exit 1; fi
      sleep 0.05
    done
  fi
  if [ "$BELVANE_SESSION_DISPLAY" = 1 ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
  fi
  exec "$@"'
status=0
BELVANE_SESSION_KEYRING=$keyring BELVANE_SESSION_DISPLAY=$display \
  dbus-run-session --config-file="$here/session-bus.conf" -- sh -c "$inner" sh "$@" \
  2> >(grep -v "Failed to set fd limit" >&2) || status=$?
exit "$status"
