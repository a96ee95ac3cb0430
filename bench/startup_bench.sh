#!/usr/bin/env bash
# Times the program's start, from the process start to the main window on
# the screen, and measures its memory (the program and every process it
# started, the web engine's included) once the main window shows.
#
#   bench/startup_bench.sh [runs]     (5 runs of each kind by default)
#
# Online: against the fake services, which answer the probe at once, with a
# signed-in account stored (its permission checks included). Offline: the
# probe's address refuses connections. Then, paired run by run with the online
# start, the floors: a bare Qt web view showing a one-line page
# (build/bench/bare_webview, built with the benchmarks) and, where installed,
# gthumb's first window (bench/setup.sh installs it); each with min / median /
# max and the ratio per pair. STARTUP_BENCH_BEFORE=<another build's
# src/app/ravo-lumora> adds that program to the pairs, for a before / after
# in one run (it reads the same settings and account).
# Needs a display (xvfb-run works) and xdotool; the programs must be built
# (build/).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
runs="${1:-5}"
title="Ravo Lumora Deru - Vare - Orvanto"

[ -n "${DISPLAY:-}" ] || { echo "startup_bench.sh: needs a display (try xvfb-run -a)" >&2; exit 1; }
command -v xdotool >/dev/null || { echo "startup_bench.sh: needs xdotool" >&2; exit 1; }
for program in build/src/app/ravo-lumora build/src/app/ravo-lumora-setup build/tests/fake-services build/bench/bare_webview; do
  [ -x "$program" ] || { echo "startup_bench.sh: $program is not built" >&2; exit 1; }
done

home="$(mktemp -d)"
services_pid=""
program_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
  [ -n "$services_pid" ] && kill "$services_pid" 2>/dev/null || true
  [ -n "${KEEP_BENCH_HOME:-}" ] && echo "kept $home" >&2 || rm -rf "$home"
}
trap cleanup EXIT

mkdir -p "$home"/{.local/share,.config,.cache,Desktop}
export HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache"
unset DBUS_SESSION_BUS_ADDRESS
if [ "$(id -u)" -eq 0 ] && [ -z "${QTWEBENGINE_CHROMIUM_FLAGS:-}" ]; then
  export QTWEBENGINE_CHROMIUM_FLAGS="--no-sandbox"
fi

build/src/app/ravo-lumora-setup "$root/resources" >/dev/null
settings="$XDG_DATA_HOME/Quorvel/RavoLumora Deru - Vare/settings.ini"
# The fake services point the settings at themselves before they say "ready";
# a copy of that pointing is put back for each online start.
build/tests/fake-services --small --settings "$settings" >"$home/services.log" 2>&1 &
services_pid=$!
for _ in $(seq 1 100); do
  grep -qx ready "$home/services.log" 2>/dev/null && break
  kill -0 "$services_pid" 2>/dev/null || { cat "$home/services.log" >&2; exit 1; }
  sleep 0.05
done
grep -qx ready "$home/services.log" || { echo "startup_bench.sh: the fake services did not start" >&2; exit 1; }
cp "$settings" "$home/settings.online.ini"
point_online() { cp "$home/settings.online.ini" "$settings"; }
# A port nothing listens on: the probe is refused at once.
point_offline() { sed -i -E "s#^([A-Za-z]*Base)=.*#\\1=http://127.0.0.1:9#" "$settings"; }

now_ms() { date +%s%3N; }

# The process and all its descendants.
process_tree() {
  local pid="$1" child
  echo "$pid"
  for child in $(pgrep -P "$pid" || true); do process_tree "$child"; done
}

# Proportional set size of the tree, in MB (shared pages split between the processes).
tree_pss_mb() {
  local total=0 pid kb
  for pid in $(process_tree "$1"); do
    kb="$(awk '/^Pss:/ {print $2}' "/proc/$pid/smaps_rollup" 2>/dev/null || echo 0)"
    total=$((total + ${kb:-0}))
  done
  awk -v kb="$total" 'BEGIN { printf "%.1f", kb / 1024 }'
}

tree_rss_mb() {
  local total=0 pid kb
  for pid in $(process_tree "$1"); do
    kb="$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)"
    total=$((total + ${kb:-0}))
  done
  awk -v kb="$total" 'BEGIN { printf "%.1f", kb / 1024 }'
}

# Starts a command, waits for its first visible window (an xdotool search
# option and its pattern, then the command) and prints "ms pss rss processes".
one_start_of() {
  local option="$1" pattern="$2" start shown
  shift 2
  start="$(now_ms)"
  "$@" 2>>"$home/program.log" &
  program_pid=$!
  until xdotool search --onlyvisible "$option" "$pattern" >/dev/null 2>&1; do
    kill -0 "$program_pid" 2>/dev/null || { echo "$1 ended before its window showed" >&2; exit 1; }
    sleep 0.005
  done
  shown="$(now_ms)"
  echo "$((shown - start)) $(tree_pss_mb "$program_pid") $(tree_rss_mb "$program_pid") $(process_tree "$program_pid" | wc -l)"
  kill "$program_pid" 2>/dev/null || true
  wait "$program_pid" 2>/dev/null || true
  program_pid=""
}

# Starts the program, waits for the main window and prints "ms pss rss processes".
one_start() { one_start_of --name "^$title\$" build/src/app/ravo-lumora; }

# The first start signs in through the fake Facebook and stores the account.
one_start >/dev/null
echo "account stored; timing $runs starts of each kind"

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }

for kind in online offline; do
  if [ "$kind" = online ]; then point_online; else point_offline; fi
  results=()
  for _ in $(seq 1 "$runs"); do
    results+=("$(one_start)")
  done
  printf '%s\n' "${results[@]}" > "$home/$kind.txt"
  ms="$(cut -d' ' -f1 "$home/$kind.txt" | median)"
  pss="$(cut -d' ' -f2 "$home/$kind.txt" | median)"
  rss="$(cut -d' ' -f3 "$home/$kind.txt" | median)"
  procs="$(cut -d' ' -f4 "$home/$kind.txt" | median)"
  echo "$kind: start to main window ${ms} ms (median of $runs; runs: $(cut -d' ' -f1 "$home/$kind.txt" | tr '\n' ' '))"
  echo "$kind: memory at the main window ${pss} MB PSS, ${rss} MB RSS, in ${procs} process(es)"
done

# min / median / max of a column of numbers.
spread() { sort -n | awk '{a[NR]=$1} END {m=(NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2; printf "%s / %s / %s", a[1], m, a[NR]}'; }

# Paired with the floors, run by run, online.
point_online
floors=(bare)
before="${STARTUP_BENCH_BEFORE:-}"
if [ -n "$before" ]; then
  [ -x "$before" ] || { echo "startup_bench.sh: $before is not a program" >&2; exit 1; }
  floors=(before bare)
fi
photos="$home/photos"
if command -v gthumb >/dev/null; then
  floors+=(gthumb)
  mkdir -p "$photos"
  cp "$root"/resources/*.jpg "$photos"/ 2>/dev/null || true
fi
: > "$home/paired.txt"
for _ in $(seq 1 "$runs"); do
  ours="$(one_start)"
  line="$ours"
  for floor in "${floors[@]}"; do
    case "$floor" in
      before) line="$line $(one_start_of --name "^$title\$" "$before")" ;;
      bare) line="$line $(one_start_of --name "^$title\$" build/bench/bare_webview)" ;;
      gthumb) line="$line $(one_start_of --class gthumb gthumb "$photos")" ;;
    esac
  done
  echo "$line" >> "$home/paired.txt"
done
echo "paired with the floors, $runs runs (min / median / max):"
echo "  program:      $(cut -d' ' -f1 "$home/paired.txt" | spread) ms, RSS $(cut -d' ' -f3 "$home/paired.txt" | spread) MB, $(cut -d' ' -f4 "$home/paired.txt" | spread) processes"
column=5
for floor in "${floors[@]}"; do
  ms=$column; rss=$((column + 2)); procs=$((column + 3))
  echo "  $floor: $(cut -d' ' -f$ms "$home/paired.txt" | spread) ms, RSS $(cut -d' ' -f$rss "$home/paired.txt" | spread) MB, $(cut -d' ' -f$procs "$home/paired.txt" | spread) processes"
  echo "  program / $floor: time $(awk -v a=1 -v b=$ms '{printf "%.2f\n", $a / $b}' "$home/paired.txt" | spread), RSS $(awk -v a=3 -v b=$rss '{printf "%.2f\n", $a / $b}' "$home/paired.txt" | spread)"
  column=$((column + 4))
done
