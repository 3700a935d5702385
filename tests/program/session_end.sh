#!/usr/bin/env bash
# Runs every test of the session-end test program ($1) in a process of its own (the program's end
# leaves its application done), each beside a fresh session manager ($2, quorvane_session_manager)
# that the test program reaches through SESSION_MANAGER, with the manager's cookie in a private
# ICE authority file. Run by run_tray_xvfb.sh, which gives the X server.
set -u
tests="$1"
manager="$2"
work="$(mktemp -d)"
# The session managers this script started (its own jobs), then its folder.
trap 'kill $(jobs -p) 2>/dev/null; wait; rm -rf "$work"' EXIT

status=0
for name in $("$tests" --gtest_list_tests | awk '/^[^ ]/ { suite = $1 } /^  / { print suite $1 }'); do
  : >"$work/sm.log"
  "$manager" "$work/sm.log" "$work/iceauth" >"$work/sm.out" &
  sm=$!
  if ! timeout 20 bash -c "until grep -q '^SESSION_MANAGER=' '$work/sm.out'; do sleep 0.05; done"; then
    echo "the session manager did not start"
    exit 1
  fi
  if ! SESSION_MANAGER="$(sed -n 's/^SESSION_MANAGER=//p' "$work/sm.out")" ICEAUTHORITY="$work/iceauth" \
    QUORVANE_SM_LOG="$work/sm.log" QUORVANE_SM_PID="$sm" "$tests" --gtest_filter="$name"; then
    echo "--- the session manager's log:"
    cat "$work/sm.log"
    status=1
  fi
  kill "$sm"
  wait "$sm"
done
exit "$status"
