#!/usr/bin/env bash
# Start-up, memory and idle load of the Checker, against the empty Qt Widgets window of the main
# program's benchmark (bench/startup/empty_window.cpp), with the same driver (startup_run), on a
# private Xvfb display and a session bus of its own (all ended with the script).
#   start-up: process start to the first page painted; --sets sets of --runs interleaved pairs,
#             each set's medians and ratio, then the ratio's median and range over the sets
#   memory:   resident set once started (after --settle-ms), the same way
#   idle:     processor time and wake-ups (context switches) over --idle-seconds on the first
#             page, where the Checker waits for the user and no timer should run
# A program that does not report within --timeout seconds fails the run.
# Usage: bench/startup_checker.sh [--no-bus] [--runs N] [--sets N] [--idle-seconds S] [--timeout S]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QUORVANE_BUILD_DIR:-$root/build}"
program="$build/bin/quorvane-checker"
empty="$build/bench/startup_empty_window"
driver="$build/bench/startup_run"
bus=1 runs=20 sets=3 idle=20 timeout=20 settle=1500
args=("$@")
while [ $# -gt 0 ]; do
  case "$1" in
    --no-bus) bus=0 ;;
    --runs) runs="$2"; shift ;;
    --sets) sets="$2"; shift ;;
    --idle-seconds) idle="$2"; shift ;;
    --timeout) timeout="$2"; shift ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
  shift
done
source "$root/bench/startup_session.sh"
source "$root/bench/private_display.sh"
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work" QUORVANE_HOME="$work/home"
mkdir -p "$work/home/sys"
printf '[Checker]\r\nSystem Folder=%s\r\n' "$work/home/sys" >"$work/home/Opt.ini"

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)  session bus: $bus"
compare_sets "$sets" --runs "$runs" --timeout-ms "$((timeout * 1000))" "$empty" "$program"
compare_sets "$sets" --memory --runs "$(( (runs + 1) / 2 ))" --settle-ms "$settle" --timeout-ms "$((timeout * 1000))" \
  "$empty" "$program"

if [ "$idle" -gt 0 ]; then
  QUORVANE_STARTUP_PROBE=1 "$program" 2>"$work/probe.log" >/dev/null &
  pid=$!
  pids+=($pid)
  for _ in $(seq 1 $((timeout * 20))); do grep -q '^checker-started' "$work/probe.log" && break; sleep 0.05; done
  sleep 1
  ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
  switches() { awk '/ctxt_switches/ {s += $2} END {print s}' /proc/"$pid"/task/*/status; }
  t1=$(ticks); s1=$(switches)
  sleep "$idle"
  t2=$(ticks); s2=$(switches)
  hz=$(getconf CLK_TCK)
  awk -v d=$((t2 - t1)) -v hz="$hz" -v s="$idle" -v w=$((s2 - s1)) \
    'BEGIN { printf "idle on the first page: %.3f%% of one core, %.1f wake-ups a second over %d s\n", 100 * d / hz / s, w / s, s }'
fi
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
