#!/usr/bin/env bash
# Start-up, memory, idle load and the status tick of the main program, against an empty Qt
# Widgets window built beside it (bench/startup/empty_window.cpp), on a private Xvfb display with
# trayer as the notification area and a session bus of its own (all ended with the script).
#   start-up: process start to the main window's first paint and, with a notification area, the
#             main tray icon's; --sets sets of --runs interleaved runs of both programs, each set's
#             medians and ratio, then the ratio's median and range over the sets
#   memory:   resident set once started (after --settle-ms), the same way
#   idle:     processor time over --idle-seconds, --idle-runs times, of the settings as restored
#             and of the four process checks on (two of the tools running), both started side by
#             side so that the machine's load falls on both alike; as a share of one core, all
#             threads (those that ended too) and the main thread
#   tick:     the same pair over --tick-seconds while the script itself makes new processes at
#             each rate of --spawn-rates (per second; the machine's own new processes come on top
#             and are counted): the checks read every new process. The checks' cost is the pair's
#             difference, on minus off, in ms per second, of all threads and of the main thread;
#             pairs are measured until the 95% interval of the median difference of all threads
#             is no wider than --resolution ms per second (at least --tick-pairs pairs, at most
#             --tick-pairs-max). Beside it the program's own figures (QUORVANE_TICK_PROBE): the
#             tick handler's main-thread time per tick and the walker thread's.
# Processor time is the process's CPU clock (bench/startup/startup_cpu.cpp), to the nanosecond,
# ended threads included; new processes are the machine's count of them (/proc/stat), which never
# goes round. Every measurement starts --warm-seconds after the program painted: its first walks
# read every process of the machine (they are settled by the third), which is start-up, not the
# tick.
# A program that does not report within --timeout seconds (a modal box at start-up) fails the
# run; so does one that leaves a process behind after it ended.
# Usage: bench/startup_shell.sh [--no-tray] [--no-bus] [--runs N] [--sets N] [--timeout S]
#                               [--idle-seconds S] [--idle-runs N] [--tick-seconds S]
#                               [--spawn-rates "0 2 20"] [--tick-pairs N] [--tick-pairs-max N]
#                               [--resolution MS] [--warm-seconds S]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QUORVANE_BUILD_DIR:-$root/build}"
program="$build/bin/quorvane"
empty="$build/bench/startup_empty_window"
driver="$build/bench/startup_run"
cpu="$build/bench/startup_cpu"
tray=1 bus=1 runs=20 sets=3 idle=60 idleruns=3 timeout=20 settle=1500 tick=10 rates="0 2 20"
tickpairs=8 tickpairsmax=30 resolution=0.1 warm=5
args=("$@")
while [ $# -gt 0 ]; do
  case "$1" in
    --no-tray) tray=0 ;;
    --no-bus) bus=0 ;;
    --runs) runs="$2"; shift ;;
    --sets) sets="$2"; shift ;;
    --idle-seconds) idle="$2"; shift ;;
    --idle-runs) idleruns="$2"; shift ;;
    --timeout) timeout="$2"; shift ;;
    --tick-seconds) tick="$2"; shift ;;
    --spawn-rates) rates="$2"; shift ;;
    --tick-pairs) tickpairs="$2"; shift ;;
    --tick-pairs-max) tickpairsmax="$2"; shift ;;
    --resolution) resolution="$2"; shift ;;
    --warm-seconds) warm="$2"; shift ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
  shift
done
[ -x "$cpu" ] || { echo "build first (scripts/build): $cpu is missing" >&2; exit 1; }
source "$root/bench/startup_session.sh"
source "$root/bench/private_display.sh"
source "$root/bench/startup_setting.sh"

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)  tray: $tray  session bus: $bus"
compare_sets "$sets" --runs "$runs" --timeout-ms "$((timeout * 1000))" "$empty" "$program"
compare_sets "$sets" --memory --runs "$(( (runs + 1) / 2 ))" --settle-ms "$settle" \
  --timeout-ms "$((timeout * 1000))" "$empty" "$program"

[ "$idle" -gt 0 ] || [ "$tick" -gt 0 ] || { echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"; exit 0; }

# Two program folders: "off" restores the settings as they are, "on" has the four process checks
# and their tray options on. Two of the tools run.
cp -r "$work/home" "$work/home-on"
printf 'Check USB_Process=1\r\nCheck NET_Process=1\r\nCiso Process=1\r\nCisoPlus Process=1\r\nUsb_Systray=1\r\nNet_Systray=1\r\nCiso_Systray=1\r\nCisoPlus_Systray=1\r\n' \
  | sed -i "/^\[Settings\]/r /dev/stdin" "$work/home-on/Opt.ini"
declare -A home=([off]="$work/home" [on]="$work/home-on")
tools="$work/tools"
mkdir -p "$tools"
for name in usbhostfs_pc ciso; do
  cp "$(command -v sleep)" "$tools/$name"
  "$tools/$name" 100000 &
  pids+=($!)
done
echo "processes: $(ls -d /proc/[0-9]* | wc -l)"

# An ended program's pid leaves the list of those to end with the script (it may be given out
# again).
forget_pid() {
  local p kept=()
  for p in "${pids[@]}"; do [ "$p" = "$1" ] || kept+=("$p"); done
  pids=("${kept[@]}")
}

# Both settings side by side over $1 seconds, after --warm-seconds: sets all_ms[off|on] and
# main_ms[off|on] (ms per second), handler_ms[off|on] and walker_ms[off|on] (ms per tick, the
# program's own figures) and forks (new processes per second). Which of the two starts first
# alternates from one call to the next.
declare -A all_ms main_ms handler_ms walker_ms
forks=0 calls=0
side_by_side() {
  local seconds="$1" which order before after
  local -A pid log
  calls=$((calls + 1))
  if [ $((calls % 2)) = 1 ]; then order="off on"; else order="on off"; fi
  for which in $order; do
    log[$which]="$work/probe-$which.log"
    QUORVANE_HOME="${home[$which]}" QUORVANE_STARTUP_PROBE=1 QUORVANE_TICK_PROBE=1 "$program" \
      2>"${log[$which]}" >/dev/null &
    pid[$which]=$!
    pids+=("${pid[$which]}")
  done
  for which in off on; do
    for _ in $(seq 1 $((timeout * 20))); do grep -q '^quorvane-started' "${log[$which]}" && break; sleep 0.05; done
    grep -q '^quorvane-started' "${log[$which]}" || { echo "the program ($which) did not start" >&2; exit 1; }
  done
  sleep "$warm"
  before=$("$cpu" "${pid[off]}" "${pid[on]}")
  sleep "$seconds"
  after=$("$cpu" "${pid[off]}" "${pid[on]}")
  for which in off on; do kill "${pid[$which]}"; done
  for which in off on; do
    wait "${pid[$which]}" 2>/dev/null || true
    forget_pid "${pid[$which]}"
  done
  forks=$(printf '%s\n%s\n' "$before" "$after" | awk -v s="$seconds" '/^forks/ { f[++n] = $2 } END { printf "%.1f", (f[2] - f[1]) / s }')
  for which in off on; do
    read -r all_ms[$which] main_ms[$which] < <(printf '%s\n%s\n' "$before" "$after" | awk -v p="${pid[$which]}" -v s="$seconds" '
      $1 == p { if ($2 == "-") { print "gone"; exit } a[++n] = $2; m[n] = $3 }
      END { if (n == 2) printf "%.4f %.4f\n", (a[2] - a[1]) / 1e6 / s, (m[2] - m[1]) / 1e6 / s }')
    [ "${all_ms[$which]}" != gone ] || { echo "the program ($which) ended during the measurement" >&2; exit 1; }
    handler_ms[$which]=$(awk '/^quorvane-tick/ { printf "%.4f", $6 / 1000 }' "${log[$which]}")
    walker_ms[$which]=$(awk '/^quorvane-tick/ { for (i = 1; i < NF; ++i) if ($i == "worker-us-per-tick") printf "%.4f", $(i + 1) / 1000 }' "${log[$which]}")
  done
}

if [ "$idle" -gt 0 ]; then
  offs=() ons=() offmain=() onmain=() walkers=() forkrates=()
  for run in $(seq 1 "$idleruns"); do
    side_by_side "$idle"
    printf 'idle run %d over %d s: settings as restored %.4f%% of one core (main thread %.3f ms per second), four process checks on %.4f%% (main thread %.3f, walker thread %.3f ms per tick); %s new processes per second\n' \
      "$run" "$idle" "$(awk -v v="${all_ms[off]}" 'BEGIN { print v / 10 }')" "${main_ms[off]}" \
      "$(awk -v v="${all_ms[on]}" 'BEGIN { print v / 10 }')" "${main_ms[on]}" "${walker_ms[on]:-0}" "$forks"
    offs+=("$(awk -v v="${all_ms[off]}" 'BEGIN { print v / 10 }')") ons+=("$(awk -v v="${all_ms[on]}" 'BEGIN { print v / 10 }')")
    offmain+=("${main_ms[off]}") onmain+=("${main_ms[on]}") walkers+=("${walker_ms[on]:-0}") forkrates+=("$forks")
  done
  echo "idle, settings as restored, % of one core, all threads: $(printf '%s\n' "${offs[@]}" | spread)"
  echo "idle, four process checks on, % of one core, all threads: $(printf '%s\n' "${ons[@]}" | spread)"
  echo "  main thread, ms per second: restored $(printf '%s\n' "${offmain[@]}" | spread); checks on $(printf '%s\n' "${onmain[@]}" | spread)"
  echo "  walker thread, ms per tick: $(printf '%s\n' "${walkers[@]}" | spread); new processes per second: $(printf '%s\n' "${forkrates[@]}" | spread)"
fi

# The tick at controlled rates of new processes: short-lived ones (true), made evenly by one
# process of the script's own.
if [ "$tick" -gt 0 ]; then
  for rate in $rates; do
    spawner=""
    if [ "$rate" -gt 0 ]; then
      python3 -c 'import os, sys, time
rate = float(sys.argv[1]); step = 1.0 / rate; due = time.monotonic()
while True:
    pid = os.posix_spawn("/bin/true", ["true"], os.environ); os.waitpid(pid, 0)
    due += step; time.sleep(max(0.0, due - time.monotonic()))' "$rate" &
      spawner=$!
      pids+=($spawner)
    fi
    alldiffs=() maindiffs=() handlers=() handlerdiffs=() walkers=() forkrates=()
    pair=0 verdict=""
    while [ "$pair" -lt "$tickpairsmax" ]; do
      pair=$((pair + 1))
      side_by_side "$tick"
      alldiffs+=("$(awk -v on="${all_ms[on]}" -v off="${all_ms[off]}" 'BEGIN { printf "%.4f", on - off }')")
      maindiffs+=("$(awk -v on="${main_ms[on]}" -v off="${main_ms[off]}" 'BEGIN { printf "%.4f", on - off }')")
      handlers+=("${handler_ms[on]}") walkers+=("${walker_ms[on]:-0}") forkrates+=("$forks")
      handlerdiffs+=("$(awk -v on="${handler_ms[on]}" -v off="${handler_ms[off]}" 'BEGIN { printf "%.4f", on - off }')")
      printf '  pair %d, %s made per second: all threads on %.3f, off %.3f ms per second; main thread on %.3f, off %.3f; %s new processes per second\n' \
        "$pair" "$rate" "${all_ms[on]}" "${all_ms[off]}" "${main_ms[on]}" "${main_ms[off]}" "$forks"
      verdict=$(printf '%s\n' "${alldiffs[@]}" | spread "$resolution")
      [ "$pair" -ge "$tickpairs" ] && [ "${verdict##* }" = resolved ] && break
    done
    echo "status tick, four checks on, $rate made per second, on minus off, ms per second:"
    echo "  all threads: $verdict to $resolution"
    echo "  main thread: $(printf '%s\n' "${maindiffs[@]}" | spread)"
    echo "  tick handler, ms per tick (probe, checks on): $(printf '%s\n' "${handlers[@]}" | spread);" \
      "on minus off: $(printf '%s\n' "${handlerdiffs[@]}" | spread)"
    echo "  walker thread, ms per tick (probe): $(printf '%s\n' "${walkers[@]}" | spread)"
    echo "  new processes per second: $(printf '%s\n' "${forkrates[@]}" | spread)"
    if [ -n "$spawner" ]; then kill "$spawner"; wait "$spawner" 2>/dev/null || true; forget_pid "$spawner"; fi
  done
fi
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
