#!/usr/bin/env bash
# A settings file far too large to be one: the main program started on a program folder whose
# Opt.ini is --megabytes large (a few real settings first, then filler), on a private Xvfb display.
# For each run: the time from process start to the message that says the file was left alone (a
# window titled "Quorvane: Opt.ini", answered with Return), the time to the main window's first
# paint, the peak resident memory, and whether the file's bytes are the same once the program has
# ended (sha256). With --compare PROGRAM another build runs interleaved with this one (A B, B A, ...):
# one without the message reports no message time. Medians with their range are printed.
# Usage: bench/settings_too_large.sh [--runs N] [--megabytes M] [--timeout S] [--compare PROGRAM]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QUORVANE_BUILD_DIR:-$root/build}"
programs=("$build/bin/quorvane")
runs=5 megabytes=100 timeout=60
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs="$2"; shift ;;
    --megabytes) megabytes="$2"; shift ;;
    --timeout) timeout="$2"; shift ;;
    --compare) programs+=("$2"); shift ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
  shift
done
for p in "${programs[@]}"; do
  [ -x "$p" ] || { echo "not a program: $p (scripts/build first)" >&2; exit 1; }
done
for t in xdotool sha256sum; do
  command -v "$t" >/dev/null || { echo "$t is missing" >&2; exit 1; }
done

source "$root/bench/private_display.sh"
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work"
export QUORVANE_HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
mkdir -p "$QUORVANE_HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
opt="$QUORVANE_HOME/Opt.ini"
pristine="$work/Opt.ini.pristine"
{
  printf '[Settings]\r\nStay Ontop=1\r\nNET Stream=True\r\n[INI]\r\nPath="/srv/games/"\r\n[Filler]\r\n'
  head -c "$((megabytes * 1024 * 1024))" /dev/zero | tr '\0' ';'
  printf '\r\n'
} >"$pristine"
before=$(sha256sum "$pristine" | cut -d' ' -f1)
echo "Opt.ini: $(stat -c %s "$pristine") bytes, sha256 $before; load: $(cut -d' ' -f1-3 /proc/loadavg)"

now_ms() { date +%s%3N; }

# One run of program $1; prints "message_ms painted_ms peak_kb same|CHANGED". The program runs
# until it has painted and a message (if any) was answered, then ends on SIGTERM as a session's
# end would end it; its peak memory is read just before.
run_once() {
  local program="$1" log="$work/run.log" t0 box="" boxed=- painted=- painted_at=0 pid peak=- now
  : >"$log"
  cp "$pristine" "$opt" # every run starts from the same file
  rm -f "$QUORVANE_HOME"/.Opt.ini.*
  xdotool keyup Return 2>/dev/null || true
  t0=$(now_ms)
  QUORVANE_STARTUP_PROBE=1 "$program" 2>"$log" >/dev/null &
  pid=$!
  local deadline=$((t0 + timeout * 1000))
  while kill -0 "$pid" 2>/dev/null; do
    now=$(now_ms)
    [ "$now" -lt "$deadline" ] || { echo "timed out after ${timeout}s" >&2; break; }
    if [ -z "$box" ]; then
      box=$(xdotool search --onlyvisible --name '^Quorvane: Opt\.ini$' 2>/dev/null | head -n1 || true)
      if [ -n "$box" ]; then
        boxed=$((now - t0))
        [ -f "$work/message.png" ] || import -window root "$work/message.png" 2>/dev/null || true
        # Focused, then pressed and released through the server: a key sent to the window alone
        # is released after the box has closed on its press, and stays down for the next run.
        xdotool windowfocus --sync "$box" key Return 2>/dev/null || true
      fi
    fi
    if [ "$painted" = - ] && grep -q '^quorvane-started ' "$log"; then
      painted=$(( $(grep -m1 '^quorvane-started ' "$log" | cut -d' ' -f2) / 1000 - t0 ))
      painted_at=$now
    fi
    # Painted, and a message answered or none come within 2 s of the paint.
    if [ "$painted" != - ] && { [ -n "$box" ] || [ $((now - painted_at)) -gt 2000 ]; }; then
      break
    fi
    sleep 0.02
  done
  peak=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  local after same=same
  after=$(sha256sum "$opt" | cut -d' ' -f1)
  [ "$after" = "$before" ] || same=CHANGED
  echo "$boxed $painted ${peak:--} $same"
}

declare -A results
for i in $(seq 1 "$runs"); do
  order=("${!programs[@]}")
  if [ $((i % 2)) = 0 ]; then order=($(printf '%s\n' "${order[@]}" | sort -rn)); fi
  for k in "${order[@]}"; do
    r=$(run_once "${programs[$k]}")
    results[$k]+="$r"$'\n'
    echo "run $i ${programs[$k]}: message ms, painted ms, peak kB, file: $r"
  done
done

stat_of() { # column number: "median (lowest-highest)" of the figures there
  awk -v c="$1" '$c != "-" { print $c }' | sort -n | awk '{ v[++n] = $1 } END {
    if (!n) { print "-"; exit }
    printf "%s (%s-%s)", v[int((n + 1) / 2)], v[1], v[n] }'
}
for k in "${!programs[@]}"; do
  echo "${programs[$k]}:"
  echo "  to the message, ms:      $(printf '%s' "${results[$k]}" | stat_of 1)"
  echo "  to the first paint, ms:  $(printf '%s' "${results[$k]}" | stat_of 2)"
  echo "  peak memory, kB:         $(printf '%s' "${results[$k]}" | stat_of 3)"
  echo "  Opt.ini afterwards:      $(printf '%s' "${results[$k]}" | awk '{print $4}' | sort | uniq -c | tr '\n' ' ')"
done
if [ -n "${QUORVANE_SHOTS:-}" ] && [ -f "$work/message.png" ]; then
  mkdir -p "$QUORVANE_SHOTS" && cp "$work/message.png" "$QUORVANE_SHOTS/settings-too-large.png"
fi
