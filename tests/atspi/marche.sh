#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts VELM as a screen reader meets it: a fresh copy of the program on a
# private display, in its own session bus with the accessibility bus, Qt's
# bridge switched on; then marche.py walks every window through AT-SPI.
# marche.sh PROGRAM_FOLDER
set -eu
here=$(cd "$(dirname "$0")" && pwd)

if [ -z "${MARCHE_SESSION:-}" ]; then
    for outil in Xvfb dbus-run-session xdotool /usr/libexec/at-spi-bus-launcher; do
        command -v "$outil" >/dev/null || { echo "SKIP: $outil is not installed"; exit 0; }
    done
    /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "SKIP: python3-pyatspi is not installed"; exit 0; }
    MARCHE_SESSION=1 exec dbus-run-session -- sh "$0" "$@"
fi

work=$(mktemp -d)
pids=
cleanup() {
    for p in $pids; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# A first start: the folders above the program are made by it.
cp -r "$1" "$work/velm"

# -noreset: the server otherwise resets as its last client leaves (xdotool,
# the bus launcher), and a client connecting right then is refused.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/ecran" 2>/dev/null &
pids="$pids $!"
for _ in $(seq 100); do [ -s "$work/ecran" ] && break; sleep 0.05; done
[ -s "$work/ecran" ] || { echo "marche: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(cat "$work/ecran")"
for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.05; done

/usr/libexec/at-spi-bus-launcher --launch-immediately &
pids="$pids $!"
for _ in $(seq 100); do
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1 && break
    sleep 0.05
done

# Killed at the end of the walk: its leak report would only be noise.
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 \
    "$work/velm/velm" >"$work/velm.log" 2>&1 &
pids="$pids $!"

status=0
/usr/bin/python3 "$here/marche.py" || status=$?
[ $status -eq 0 ] || { echo "--- velm's output:"; cat "$work/velm.log"; }
exit $status
