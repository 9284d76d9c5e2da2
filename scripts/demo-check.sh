#!/usr/bin/env bash
# The end of `scripts/demo.sh --check`: starts Belvane where the demo would and waits for its
# sign-in page on the display (the router at /connexion and the window "Belvane" mapped), then takes
# a screenshot, closes the application and exits 0. Exits 1 when the application ends first or the
# page has not shown within BELVANE_DEMO_LIMIT seconds (120 by default).
#
#   scripts/demo-check.sh <Belvane executable> <screenshot.png>
set -uo pipefail
app="$1"
capture="$2"
limite="${BELVANE_DEMO_LIMIT:-120}"
journal="$(mktemp "${TMPDIR:-/tmp}/belvane-demo-check.XXXXXX")"
pid=""
finir() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  fi
  rm -f "$journal"
}
trap finir EXIT

QT_LOGGING_RULES="belvane.navigation.debug=true" QT_MESSAGE_PATTERN="%{category}: %{message}" \
  "$app" 2>"$journal" &
pid=$!

fenetre() {
  # A window the X server maps, named after the application (Qt also keeps unmapped helper
  # windows of the same name).
  local id
  for id in $(xwininfo -root -tree 2>/dev/null | awk '/"Belvane": \("Belvane"/ {print $1}'); do
    xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && return 0
  done
  return 1
}

debut=$SECONDS
while ((SECONDS - debut < limite)); do
  if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid"
    echo "Belvane s'est arrêté (code $?) avant d'afficher la page de connexion :" >&2
    tail -n 20 "$journal" >&2
    exit 1
  fi
  if grep -q '^belvane.navigation: lieu /connexion$' "$journal" && fenetre; then
    # The page is laid out and painted within a few frames of its route.
    sleep 1
    import -window root "$capture" 2>/dev/null || true
    echo "Page de connexion affichée en $((SECONDS - debut)) s ; capture : $capture"
    exit 0
  fi
  sleep 0.2
done
echo "La page de connexion n'est pas apparue en $limite s :" >&2
tail -n 20 "$journal" >&2
exit 1
