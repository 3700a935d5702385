#!/usr/bin/env bash
# Runs the tray test program ($1, with its arguments) on a private Xvfb display with trayer as the notification area.
# Exits 77 (skipped) when Xvfb or trayer is not installed. Everything it starts is stopped on exit.
set -u
program="$1"
if ! command -v Xvfb >/dev/null || ! command -v trayer >/dev/null; then
  echo "Xvfb or trayer is not installed: skipped"
  exit 77
fi

work="$(mktemp -d)"
xvfb_pid=""
trayer_pid=""
cleanup() {
  [ -n "$trayer_pid" ] && kill "$trayer_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number to the pipe once it accepts clients.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
if ! read -r -t 20 display <"$work/display"; then
  echo "Xvfb did not start"
  cat "$work/xvfb.log"
  exit 1
fi
export DISPLAY=":$display"

trayer --edge bottom --align right --widthtype request --height 24 >"$work/trayer.log" 2>&1 &
trayer_pid=$!

# The X11 tray protocol, not a D-Bus status notifier of the session the tests run in.
unset DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$work"
# A bus of its own (without a status notifier host), ended with the command.
timeout 60 dbus-run-session -- "$@"
