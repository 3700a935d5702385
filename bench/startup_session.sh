# Sourced by the start-up benchmarks once their options are read: checks that the programs
# ($program, $empty, $driver) are built, and with bus=1 runs the script again inside a session
# bus of its own, as a desktop has one (it ends with the script); with bus=0 the programs get none.
# Needs $args, the script's own arguments.
for f in "$program" "$empty" "$driver"; do
  [ -x "$f" ] || { echo "build first (scripts/build): $f is missing" >&2; exit 1; }
done
if [ "$bus" = 1 ] && [ -z "${QUORVANE_BENCH_BUS:-}" ]; then
  exec env QUORVANE_BENCH_BUS=1 dbus-run-session -- "$0" "${args[@]}"
fi
[ "$bus" = 1 ] || unset DBUS_SESSION_BUS_ADDRESS
