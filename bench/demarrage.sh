#!/usr/bin/env bash
# The whole start as a user feels it: from launch to the welcome window's
# first paint on an X server, against a minimal Qt Widgets program showing
# one label, and against the same program showing it over the whole screen.
# Both are timed by hyperfine the same way, in a private Xvfb.
# Usage: bench/demarrage.sh BUILD_DIR (configured with -DVELM_BENCH=ON).
set -euo pipefail
build=$1
velm="$build/velm/velm"
minimal="$build/bench/velm_minimal"
work=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
# A first group, as after the program's first start: an empty groups
# folder would stop at the offer of the new group's settings.
mkdir -p "$build/_groupes"
ls "$build/_groupes"/GROUPE??.DAT >/dev/null 2>&1 || printf '%792s' '' >"$build/_groupes/GROUPE00.DAT"
hyperfine -N --warmup 5 --runs 40 --export-csv "$work/times.csv" \
  "$velm" "$minimal" "$minimal plein-ecran" >/dev/null
# Columns: command,mean,stddev,median,...
median() { awk -F, -v c="$1" '$1 == c { print $4 }' "$work/times.csv"; }
a=$(median "$velm")
b=$(median "$minimal")
c=$(median "$minimal plein-ecran")
awk -v a="$a" -v b="$b" -v c="$c" 'BEGIN {
  printf "START    velm %.1f ms, one label %.1f ms, one label over the screen %.1f ms (medians)\n", a*1000, b*1000, c*1000
  r = a / b
  printf "RATIO %-28s %6.2fx of %-24s goal <= 1.25x%s\n", "Demarrage", r, "UneEtiquette", r <= 1.25 ? "" : "  (missed)"
  printf "RATIO %-28s %6.2fx of %-24s goal report\n", "Demarrage", a / c, "EtiquettePleinEcran"
  exit r <= 1.25 ? 0 : 1
}'
