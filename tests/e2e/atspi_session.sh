#!/usr/bin/env bash
# Inside the private D-Bus session: the accessibility bus, switched on, then the program and the
# test script. Ends what it started by process id.
set -u
program="$1"
script="$2"
work="$3"
bus_pid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null
  wait 2>/dev/null
}
trap cleanup EXIT

/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/bus.log" 2>&1 &
bus_pid=$!
for _ in $(seq 1 100); do
  if gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
      --method org.a11y.Bus.GetAddress >/dev/null 2>&1; then
    break
  fi
  sleep 0.1
done
gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
  --method org.freedesktop.DBus.Properties.Set org.a11y.Status IsEnabled '<true>' >/dev/null

"$program" >"$work/program.log" 2>&1 &
app_pid=$!
/usr/bin/python3 "$script" "$work/home/Opt.ini"
status=$?
if [ $status -ne 0 ]; then
  echo "--- program output"
  cat "$work/program.log"
fi
exit $status
