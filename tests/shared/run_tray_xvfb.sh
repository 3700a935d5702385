#!/usr/bin/env bash
# Runs the test program ($1, with its arguments) on a private Xvfb display with trayer as the
# notification area. Settings, all optional:
#   QUORVANE_NO_TRAY=1      no notification area (the test may start one itself)
#   QUORVANE_WM=openbox     a window manager too (stacking, frames and focus as on a desktop);
#                           "none" (the default): bare Xvfb, where nothing stacks or frames windows
#   QUORVANE_SCREEN=WxHxD   the screen (default 640x480x24)
#   QUORVANE_XVFB_TIMEOUT=s how long the program may run (default 60)
# Exits 77 (skipped) when Xvfb, trayer or the window manager is not installed. Everything it
# starts is stopped on exit, by process id.
set -u
program="$1"
wm="${QUORVANE_WM:-none}"
if ! command -v Xvfb >/dev/null || ! command -v trayer >/dev/null \
  || { [ "$wm" != none ] && ! command -v "$wm" >/dev/null; }; then
  echo "Xvfb, trayer or $wm is not installed: skipped"
  exit 77
fi

work="$(mktemp -d)"
xvfb_pid=""
trayer_pid=""
wm_pid=""
cleanup() {
  [ -n "$trayer_pid" ] && kill "$trayer_pid" 2>/dev/null
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# shellcheck source=private_xvfb.sh
. "$(dirname "${BASH_SOURCE[0]}")/private_xvfb.sh"
start_private_xvfb "${QUORVANE_SCREEN:-640x480x24}" || exit 1
export DISPLAY=":$display"

if [ "$wm" != none ]; then
  # The window manager is up once it announces itself on the root window. One that could not
  # open the display at the first try (a display just taken while other servers start) ends at
  # once: it is started again.
  up=0
  for attempt in 1 2 3; do
    "$wm" --sm-disable >"$work/wm.log" 2>&1 &
    wm_pid=$!
    start=$SECONDS
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
      kill -0 "$wm_pid" 2>/dev/null || break
      [ "$SECONDS" -lt $((start + 20)) ] || break
      sleep 0.05
    done
    if kill -0 "$wm_pid" 2>/dev/null && xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; then
      up=1
      break
    fi
    echo "$wm did not start on :$display (attempt $attempt)"
    cat "$work/wm.log"
    kill "$wm_pid" 2>/dev/null
    wait "$wm_pid" 2>/dev/null
    wm_pid=""
  done
  if [ "$up" != 1 ]; then
    kill -0 "$xvfb_pid" 2>/dev/null && echo "Xvfb runs" || echo "Xvfb has ended"
    cat "$work/xvfb.log"
    ls -la /tmp/.X11-unix/ | grep "X$display\$"
    xdpyinfo -display ":$display" 2>&1 | head -3
    exit 1
  fi
fi

if [ -z "${QUORVANE_NO_TRAY:-}" ]; then
  trayer --edge bottom --align right --widthtype request --height 24 >"$work/trayer.log" 2>&1 &
  trayer_pid=$!
fi

# The X11 tray protocol, not a D-Bus status notifier of the session the tests run in.
unset DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$work"
export QUORVANE_WM="$wm"
# A bus of its own (without a status notifier host), ended with the command.
timeout "${QUORVANE_XVFB_TIMEOUT:-60}" dbus-run-session -- "$@"
