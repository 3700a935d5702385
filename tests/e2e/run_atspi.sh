#!/usr/bin/env bash
# Runs an AT-SPI test script ($2, Python) against the real program ($1) as a screen reader meets
# it: a private Xvfb display, a private D-Bus session with the accessibility bus switched on, and
# a temporary program folder. Exits 77 (skipped) when a piece is not installed. Everything it
# starts is stopped on exit, by process id.
set -u
program="$1"
script="$2"
fixture="$3"
for tool in Xvfb dbus-run-session /usr/libexec/at-spi-bus-launcher gdbus /usr/bin/python3; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is not installed: skipped"
    exit 77
  fi
done
if ! /usr/bin/python3 -c 'import pyatspi' 2>/dev/null; then
  echo "python3-pyatspi is not installed: skipped"
  exit 77
fi

work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# shellcheck source=../shared/private_xvfb.sh
. "$(dirname "${BASH_SOURCE[0]}")/../shared/private_xvfb.sh"
start_private_xvfb 1280x800x24 || exit 1

mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
cp "$fixture" "$work/home/Opt.ini"
# "@HOME@" in the fixture stands for the program folder; a script may bring a preparation
# (the same name ending in .prepare.sh) that lays out files there before the program starts.
sed -i "s#@HOME@#$work/home#g" "$work/home/Opt.ini"
if [ -f "${script%.py}.prepare.sh" ]; then
  bash "${script%.py}.prepare.sh" "$work/home" || exit 1
fi
export DISPLAY=":$display"
export QUORVANE_HOME="$work/home"
export XDG_RUNTIME_DIR="$work/runtime"
export XDG_CONFIG_HOME="$work/config"
export XDG_DATA_HOME="$work/data"
export QT_QPA_PLATFORM=xcb
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
unset WAYLAND_DISPLAY
timeout 120 dbus-run-session -- bash "$(dirname "$0")/atspi_session.sh" "$program" "$script" "$work"
