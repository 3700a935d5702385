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

# Xvfb picks a free display itself and writes its number to the pipe once it accepts clients.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 "${QUORVANE_SCREEN:-640x480x24}" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
if ! read -r -t 20 display <"$work/display"; then
  echo "Xvfb did not start"
  cat "$work/xvfb.log"
  exit 1
fi
export DISPLAY=":$display"

if [ "$wm" != none ]; then
  "$wm" --sm-disable >"$work/wm.log" 2>&1 &
  wm_pid=$!
  # The window manager is up once it announces itself on the root window.
  if ! timeout 20 bash -c 'until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do sleep 0.05; done'; then
    echo "$wm did not start on :$display"
    cat "$work/wm.log"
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
