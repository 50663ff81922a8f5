#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The whole start as a user feels it, against a minimal Qt Widgets program
# showing one label, in a private Xvfb, timed two ways:
# - its length: from launch to the welcome window's first paint, when the
#   benchmark build ends (VELM_FIN_AU_PREMIER_ACCUEIL), by hyperfine (medians);
# - from outside, as a user sees it: from launch until the window is mapped,
#   polled with xdotool while the program goes on, 15 interleaved runs each,
#   minimums compared.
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
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
# A first group, as after the program's first start: an empty groups
# folder would ask about the new group's settings first.
mkdir -p "$build/_groupes"
ls "$build/_groupes"/GROUPE??.DAT >/dev/null 2>&1 || printf '%792s' '' >"$build/_groupes/GROUPE00.DAT"

VELM_FIN_AU_PREMIER_ACCUEIL=1 hyperfine -N --warmup 5 --runs 40 --export-csv "$work/times.csv" \
  "$velm" "$minimal" "$minimal plein-ecran" >/dev/null
# Columns: command,mean,stddev,median,...
median() { awk -F, -v c="$1" '$1 == c { print $4 }' "$work/times.csv"; }
a=$(median "$velm")
b=$(median "$minimal")
c=$(median "$minimal plein-ecran")

# Microseconds from launch until a window of that title is mapped; the
# program is then closed and its windows waited away.
vue() {
  local titre=$1 t0 t1 pid
  shift
  t0=$(date +%s%N)
  "$@" >/dev/null 2>&1 &
  pid=$!
  until xdotool search --onlyvisible --name "$titre" >/dev/null 2>&1; do :; done
  t1=$(date +%s%N)
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  while xdotool search --onlyvisible --name . >/dev/null 2>&1; do :; done
  echo $(((t1 - t0) / 1000))
}
for _ in $(seq 15); do
  vue '^VELM - les exerciseurs$' "$velm" >>"$work/velm"
  vue '^etiquette$' "$minimal" reste >>"$work/etiquette"
done
d=$(sort -n "$work/velm" | head -1)
e=$(sort -n "$work/etiquette" | head -1)

awk -v a="$a" -v b="$b" -v c="$c" -v d="$d" -v e="$e" 'BEGIN {
  printf "START    velm %.1f ms, one label %.1f ms, one label over the screen %.1f ms (medians)\n", a*1000, b*1000, c*1000
  printf "SEEN     velm %.1f ms, one label %.1f ms (minimums, from outside)\n", d/1000, e/1000
  r = a / b
  s = d / e
  printf "RATIO %-28s %6.2fx of %-24s goal <= 1.25x%s\n", "Demarrage", r, "UneEtiquette", r <= 1.25 ? "" : "  (missed)"
  printf "RATIO %-28s %6.2fx of %-24s goal report\n", "Demarrage", a / c, "EtiquettePleinEcran"
  printf "RATIO %-28s %6.2fx of %-24s goal <= 1.25x%s\n", "DemarrageVu", s, "EtiquetteVue", s <= 1.25 ? "" : "  (missed)"
  exit r <= 1.25 && s <= 1.25 ? 0 : 1
}'
