#!/usr/bin/env bash
# Start-up, memory, idle load and the status tick of the main program, against an empty Qt
# Widgets window built beside it (bench/startup/empty_window.cpp), on a private Xvfb display with
# trayer as the notification area and a session bus of its own (all ended with the script).
#   start-up: process start to the main window's first paint and, with a notification area, the
#             main tray icon's; interleaved runs of both programs, medians and their ratio
#   memory:   resident set once started (after --settle-ms), the same way
#   idle:     processor time over --idle-seconds after start-up, as a share of one core, with the
#             settings as restored and again with the four process checks on (two of the tools
#             running); the main thread's time per second of both gives the status tick's cost
#   tick:     the same two main-thread figures over --tick-seconds while the script itself makes
#             new processes at each rate of --spawn-rates (per second; the machine's own new
#             processes come on top and are counted): the tick reads every new process. Each rate
#             is measured --tick-pairs times (off, then on) and the median difference printed,
#             beside the program's own figure of the tick handler's main-thread time per tick
#             (QUORVANE_TICK_PROBE, its mean over the window with the checks on): the difference
#             holds everything the checks cost (tray icons too) but also the machine's noise.
#             The same difference over all the program's threads, and the probe's figures of the
#             walker thread and of results shown between ticks, give the whole cost of the checks.
# Every measurement of processor time starts --warm-seconds after the program painted: its first
# walks read every process of the machine (they are settled by the third), which is start-up,
# not the tick.
# A program that does not report within --timeout seconds (a modal box at start-up) fails the
# run; so does one that leaves a process behind after it ended.
# Usage: bench/startup_shell.sh [--no-tray] [--no-bus] [--runs N] [--idle-seconds S] [--timeout S]
#                               [--tick-seconds S] [--spawn-rates "0 2 20"] [--tick-pairs N]
#                               [--warm-seconds S]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QUORVANE_BUILD_DIR:-$root/build}"
program="$build/bin/quorvane"
empty="$build/bench/startup_empty_window"
driver="$build/bench/startup_run"
tray=1 bus=1 runs=20 idle=60 timeout=20 settle=1500 tick=20 rates="0 2 20" tickpairs=3 warm=5
args=("$@")
while [ $# -gt 0 ]; do
  case "$1" in
    --no-tray) tray=0 ;;
    --no-bus) bus=0 ;;
    --runs) runs="$2"; shift ;;
    --idle-seconds) idle="$2"; shift ;;
    --timeout) timeout="$2"; shift ;;
    --tick-seconds) tick="$2"; shift ;;
    --spawn-rates) rates="$2"; shift ;;
    --tick-pairs) tickpairs="$2"; shift ;;
    --warm-seconds) warm="$2"; shift ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
  shift
done
source "$root/bench/startup_session.sh"
source "$root/bench/private_display.sh"
source "$root/bench/startup_setting.sh"

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)  tray: $tray  session bus: $bus"
"$driver" --runs "$runs" --timeout-ms "$((timeout * 1000))" "$empty" "$program"
"$driver" --memory --runs "$(( (runs + 1) / 2 ))" --settle-ms "$settle" --timeout-ms "$((timeout * 1000))" \
  "$empty" "$program"

[ "$idle" -gt 0 ] || exit 0
hz=$(getconf CLK_TCK)
# Processor time of a started program over $2 seconds: all threads, then the main thread; the
# new processes of the machine meanwhile. Prints "<what>: ..." and leaves the main thread's ms
# per second in $main_ms.
measure() {
  local what="$1" seconds="$2"
  QUORVANE_STARTUP_PROBE=1 QUORVANE_TICK_PROBE=1 "$program" 2>"$work/probe.log" >/dev/null &
  local pid=$!
  pids+=($pid)
  for _ in $(seq 1 $((timeout * 20))); do grep -q '^quorvane-started' "$work/probe.log" && break; sleep 0.05; done
  sleep "$warm"
  local t1 m1 a1 p1 t2 m2 a2 p2
  # Every thread's run time in ns (schedstat), summed: the walks may run beside the main thread.
  threads_ns() { cat /proc/"$pid"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%d", s }'; }
  t1=$(awk '{print $14 + $15}' "/proc/$pid/stat"); m1=$(cut -d' ' -f1 "/proc/$pid/task/$pid/schedstat")
  a1=$(threads_ns); p1=$(cat /proc/sys/kernel/ns_last_pid)
  sleep "$seconds"
  t2=$(awk '{print $14 + $15}' "/proc/$pid/stat"); m2=$(cut -d' ' -f1 "/proc/$pid/task/$pid/schedstat")
  a2=$(threads_ns); p2=$(cat /proc/sys/kernel/ns_last_pid)
  main_ms=$(awk -v m=$((m2 - m1)) -v s="$seconds" 'BEGIN { printf "%.3f", m / 1e6 / s }')
  all_ms=$(awk -v m=$((a2 - a1)) -v s="$seconds" 'BEGIN { printf "%.3f", m / 1e6 / s }')
  awk -v d=$((t2 - t1)) -v hz="$hz" -v s="$seconds" -v m="$main_ms" -v a="$all_ms" -v what="$what" -v n=$((p2 - p1)) 'BEGIN {
    printf "%s: %.3f%% of one core over %d s; main thread %.3f ms per second, all threads %.3f; %.1f new processes per second\n",
      what, 100 * d / hz / s, s, m, a, n / s }'
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  # The program's own figures (QUORVANE_TICK_PROBE): the tick handler's mean in ms per tick, and
  # per tick the walker thread's time and the main thread's time for results shown between ticks.
  probe_ms=$(awk '/^quorvane-tick/ { printf "%.4f", $6 / 1000 }' "$work/probe.log")
  probe_field() { awk -v k="$1" '/^quorvane-tick/ { for (i = 1; i < NF; ++i) if ($i == k) printf "%.4f", $(i + 1) / 1000 }' "$work/probe.log"; }
  worker_ms=$(probe_field worker-us-per-tick); results_ms=$(probe_field results-us-per-tick)
  awk '/^quorvane-tick/ { printf "  tick handler (probe, %d ticks): mean %s us, median %s us, p90 %s us; walk mean %s us, median %s us", $3, $6, $8, $10, $13, $15
    for (i = 1; i < NF; ++i) if ($i == "results" || $i == "results-us-per-tick" || $i == "worker-us-per-tick" || $i == "threaded") printf "; %s %s", $i, $(i + 1)
    printf "\n" }' "$work/probe.log"
}
cp "$QUORVANE_HOME/Opt.ini" "$work/opt-restored.ini"
measure "idle, settings as restored" "$idle"

# The four process checks and their tray options on, two of the tools running.
tools="$work/tools"
mkdir -p "$tools"
for name in usbhostfs_pc ciso; do
  cp "$(command -v sleep)" "$tools/$name"
  "$tools/$name" 100000 &
  pids+=($!)
done
printf 'Check USB_Process=1\r\nCheck NET_Process=1\r\nCiso Process=1\r\nCisoPlus Process=1\r\nUsb_Systray=1\r\nNet_Systray=1\r\nCiso_Systray=1\r\nCisoPlus_Systray=1\r\n' \
  | sed -i "/^\[Settings\]/r /dev/stdin" "$QUORVANE_HOME/Opt.ini"
cp "$QUORVANE_HOME/Opt.ini" "$work/opt-checks.ini"
echo "processes: $(ls -d /proc/[0-9]* | wc -l)"
measure "idle, four process checks on" "$idle"

# The tick at controlled rates of new processes: short-lived ones (true), made evenly by one
# process of the script's own.
[ "$tick" -gt 0 ] || { echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"; exit 0; }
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
  diffs=() alldiffs=() probes=() workers=() results=() handlerdiffs=()
  for _ in $(seq 1 "$tickpairs"); do
    cp "$work/opt-restored.ini" "$QUORVANE_HOME/Opt.ini"
    measure "tick, $rate made per second, checks off" "$tick"
    off="$main_ms" alloff="$all_ms" probeoff="$probe_ms"
    cp "$work/opt-checks.ini" "$QUORVANE_HOME/Opt.ini"
    measure "tick, $rate made per second, checks on " "$tick"
    diffs+=("$(awk -v on="$main_ms" -v off="$off" 'BEGIN { printf "%.3f", on - off }')")
    alldiffs+=("$(awk -v on="$all_ms" -v off="$alloff" 'BEGIN { printf "%.3f", on - off }')")
    probes+=("$probe_ms") workers+=("${worker_ms:-0}") results+=("${results_ms:-0}")
    handlerdiffs+=("$(awk -v on="$probe_ms" -v off="$probeoff" 'BEGIN { printf "%.3f", on - off }')")
  done
  median() { sort -g | awk '{ d[NR] = $1 } END { m = NR % 2 ? d[(NR + 1) / 2] : (d[NR / 2] + d[NR / 2 + 1]) / 2
    printf "%.3f (median of %d:", m, NR; for (i = 1; i <= NR; ++i) printf " %s", d[i]; printf ")" }'; }
  echo "status tick, four checks on, $rate made per second: $(printf '%s\n' "${diffs[@]}" | median) ms per second" \
    "(main thread, on minus off); $(printf '%s\n' "${alldiffs[@]}" | median) ms per second (all threads, on minus off);" \
    "handler $(printf '%s\n' "${probes[@]}" | median) ms per tick (probe mean, checks on)," \
    "$(printf '%s\n' "${handlerdiffs[@]}" | median) ms per tick (probe mean, on minus off)," \
    "results shown between ticks $(printf '%s\n' "${results[@]}" | median) ms per tick," \
    "walker thread $(printf '%s\n' "${workers[@]}" | median) ms per tick"
  if [ -n "$spawner" ]; then kill "$spawner"; wait "$spawner" 2>/dev/null || true; fi
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
