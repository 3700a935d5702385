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

# -noreset: a bare server resets when its last client leaves, and the next program to start
# would pay for that reset (45 ms on a quiet machine, 300 ms on a busy one).
# shellcheck source=../tests/shared/private_xvfb.sh
. "$(dirname "${BASH_SOURCE[0]}")/../tests/shared/private_xvfb.sh"
start_private_xvfb 1280x800x24 -noreset || exit 1
pids+=("$xvfb_pid")
export DISPLAY=":$display"
