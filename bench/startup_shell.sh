#!/usr/bin/env bash
# Start-up, idle load and memory of the main program, on a private Xvfb display with trayer as the
# notification area (pass --no-tray to run without one).
#   start-up: process start to the main window painted with its tray icon added, median of 5 runs
#   idle:     processor time over a minute after start-up, as a share of one core
#   memory:   resident set after that minute
# Usage: bench/startup_shell.sh [--no-tray] [--runs N] [--idle-seconds S]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
program="${QUORVANE_BUILD_DIR:-$root/build}/bin/quorvane"
tray=1 runs=5 idle=60
while [ $# -gt 0 ]; do
  case "$1" in
    --no-tray) tray=0 ;;
    --runs) runs="$2"; shift ;;
    --idle-seconds) idle="$2"; shift ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
  shift
done
[ -x "$program" ] || { echo "build the program first ($program)" >&2; exit 1; }

work="$(mktemp -d)"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
read -r -t 20 display <"$work/display"
export DISPLAY=":$display"
if [ "$tray" = 1 ]; then
  trayer --edge bottom --align right --widthtype request --height 24 >/dev/null 2>&1 &
  pids+=($!)
  sleep 1
fi
unset DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work"

# A program folder that restores a served folder of a few dozen games.
export QUORVANE_HOME="$work/home"
games="$work/home/games/PSP/ISO"
mkdir -p "$games"
for i in $(seq 1 40); do head -c 4096 /dev/zero >"$games/Game $i.iso"; done
for i in $(seq 1 10); do head -c 4096 /dev/zero >"$games/Game $i.cso"; done
printf '[Settings]\r\nDir=/\r\nPath=%s\r\n[INI]\r\nPath="%s/"\r\n' "${games#/}" "$games" >"$QUORVANE_HOME/Opt.ini"

now_ms() { date +%s%3N; }
times=()
for _ in $(seq 1 "$runs"); do
  t0=$(now_ms)
  line=$(QUORVANE_STARTUP_PROBE=quit "$program" 2>&1 >/dev/null | grep -m1 '^quorvane-started ' || true)
  [ -n "$line" ] || { echo "no start-up report" >&2; exit 1; }
  times+=($(( ${line#quorvane-started } - t0 )))
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
echo "start-up ms: ${times[*]}  median: ${sorted[$(( runs / 2 ))]}"

QUORVANE_STARTUP_PROBE=1 "$program" 2>"$work/probe.log" >/dev/null &
pid=$!
pids+=($pid)
for _ in $(seq 1 100); do grep -q '^quorvane-started' "$work/probe.log" && break; sleep 0.1; done
sleep 2
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
t1=$(ticks)
sleep "$idle"
t2=$(ticks)
hz=$(getconf CLK_TCK)
awk -v d=$((t2 - t1)) -v hz="$hz" -v s="$idle" 'BEGIN { printf "idle: %.3f%% of one core over %d s\n", 100 * d / hz / s, s }'
echo "resident memory: $(awk '/^VmRSS/ {printf "%.1f MB", $2 / 1024}' "/proc/$pid/status")"
