#!/usr/bin/env bash
# Runs test(s) of a test program ($1, with the gtest filter $2) as a screen reader would meet
# them: on a private Xvfb display, in a private D-Bus session with the accessibility bus switched
# on, so Qt sends its accessibility events. Exits 77 (skipped) when a piece is not installed.
# Everything it starts is stopped on exit, by process id.
set -u
program="$1"
filter="$2"
for tool in Xvfb dbus-run-session /usr/libexec/at-spi-bus-launcher gdbus; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is not installed: skipped"
    exit 77
  fi
done

if [ "${QUORVANE_A11Y_SESSION:-}" = "" ]; then
  # A work folder and a private Xvfb display, both gone when this script ends.
  source "$(dirname "$0")/../../bench/private_display.sh"
  mkdir -p "$work/runtime"
  chmod 700 "$work/runtime"
  export XDG_RUNTIME_DIR="$work/runtime" QUORVANE_A11Y_SESSION="$work"
  unset WAYLAND_DISPLAY
  timeout 120 dbus-run-session -- bash "$0" "$program" "$filter"
  exit $?
fi

# Inside the private session: the accessibility bus, switched on, then the tests.
bus_pid=""
cleanup() {
  [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null
  wait 2>/dev/null
}
trap cleanup EXIT
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$QUORVANE_A11Y_SESSION/bus.log" 2>&1 &
bus_pid=$!
answered=""
for _ in $(seq 1 100); do
  if gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
      --method org.a11y.Bus.GetAddress >/dev/null 2>&1; then
    answered=1
    break
  fi
  sleep 0.1
done
if [ -z "$answered" ]; then
  echo "the accessibility bus did not start"
  cat "$QUORVANE_A11Y_SESSION/bus.log"
  exit 1
fi
gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
  --method org.freedesktop.DBus.Properties.Set org.a11y.Status IsEnabled '<true>' >/dev/null
QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" --gtest_filter="$filter"
