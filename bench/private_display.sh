# Sourced by the start-up benchmarks: a work folder ($work), the processes to end with the script
# ($pids, add to it) and a private Xvfb display, taken as $DISPLAY. All of it is ended and removed
# when the script exits.
work="$(mktemp -d)"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number to the pipe once it accepts clients.
# -noreset: a bare server resets when its last client leaves, and the next program to start
# would pay for that reset (45 ms on a quiet machine, 300 ms on a busy one).
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
read -r -t 20 display <"$work/display" || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$display"
