#!/usr/bin/env bash
# Inside the private D-Bus session: the accessibility bus, switched on, then the program and the
# test script. Ends what it started by process id.
set -u
program="$1"
script="$2"
work="$3"
bus_pid=""
app_pid=""
script_pid=""
cleanup() {
  [ -n "$script_pid" ] && kill "$script_pid" 2>/dev/null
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

# The script registers its event listeners before the program starts: the program asks once, as
# it starts, which events are listened to, and may miss a registration made meanwhile (then it
# never announces its popup menus). The script says when it listens through this pipe.
mkfifo "$work/ready"
exec 4<>"$work/ready"
QUORVANE_BUS_READY="$work/ready" /usr/bin/python3 "$script" "$work/home/Opt.ini" &
script_pid=$!
listening=""
for _ in $(seq 1 30); do
  if read -r -t 1 -u 4 _; then
    listening=1
    break
  fi
  kill -0 "$script_pid" 2>/dev/null || break
done
if [ -z "$listening" ]; then
  if kill -0 "$script_pid" 2>/dev/null; then
    echo "the test script did not start listening"
    exit 1
  fi
  wait "$script_pid"
  exit $?
fi
"$program" >"$work/program.log" 2>&1 &
app_pid=$!
wait "$script_pid"
status=$?
if [ $status -ne 0 ]; then
  echo "--- program output"
  cat "$work/program.log"
fi
exit $status
