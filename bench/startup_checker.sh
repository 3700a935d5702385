#!/usr/bin/env bash
# Start-up and idle load of the Checker, on a private Xvfb display.
#   start-up: process start to the first page painted, median of N runs
#   idle:     processor time and wake-ups (context switches) over S seconds on the first page,
#             where the Checker waits for the user and no timer should run
# Usage: bench/startup_checker.sh [--runs N] [--idle-seconds S]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
program="${QUORVANE_BUILD_DIR:-$root/build}/bin/quorvane-checker"
runs=5 idle=20
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs="$2"; shift ;;
    --idle-seconds) idle="$2"; shift ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
  shift
done
[ -x "$program" ] || { echo "build the program first ($program)" >&2; exit 1; }

source "$root/bench/private_display.sh"
unset DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work" QUORVANE_HOME="$work/home"
mkdir -p "$work/home/sys"
printf '[Checker]\r\nSystem Folder=%s\r\n' "$work/home/sys" >"$work/home/Opt.ini"

now_us() { date +%s%6N; }
times=()
for _ in $(seq 1 "$runs"); do
  t0=$(now_us)
  line=$(QUORVANE_STARTUP_PROBE=quit "$program" 2>&1 >/dev/null | grep -m1 '^checker-started ' || true)
  [ -n "$line" ] || { echo "no start-up report" >&2; exit 1; }
  times+=($(( ${line#checker-started } - t0 )))
done
printf '%s\n' "${times[@]}" | sort -n | awk -v n="$runs" '
  { t[NR] = $1 / 1000; all = all sprintf(" %.1f", $1 / 1000) }
  END { printf "start-up to the first page, ms:%s  median: %.1f\n", all, t[int(n / 2) + 1] }' 

QUORVANE_STARTUP_PROBE=1 "$program" 2>"$work/probe.log" >/dev/null &
pid=$!
pids+=($pid)
for _ in $(seq 1 100); do grep -q '^checker-started' "$work/probe.log" && break; sleep 0.1; done
sleep 1
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
switches() { awk '/ctxt_switches/ {s += $2} END {print s}' /proc/$pid/task/*/status; }
t1=$(ticks); s1=$(switches)
sleep "$idle"
t2=$(ticks); s2=$(switches)
hz=$(getconf CLK_TCK)
awk -v d=$((t2 - t1)) -v hz="$hz" -v s="$idle" -v w=$((s2 - s1)) \
  'BEGIN { printf "idle on the first page: %.3f%% of one core, %.1f wake-ups a second over %d s\n", 100 * d / hz / s, w / s, s }'
