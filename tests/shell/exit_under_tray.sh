#!/usr/bin/env bash
# The program ($1) under a notification area (run by run_tray_xvfb.sh) ends cleanly: once by its
# own quit, once by SIGTERM. A crash at exit (an icon of ours outliving the application) fails.
set -u
program="$1"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT

QUORVANE_HOME="$home" QUORVANE_STARTUP_PROBE=quit "$program" 2>"$home/quit.log"
rc=$?
if [ "$rc" -ne 0 ]; then
  echo "quit after start-up ended with $rc"
  cat "$home/quit.log"
  exit 1
fi

QUORVANE_HOME="$home" QUORVANE_STARTUP_PROBE=1 "$program" 2>"$home/term.log" &
pid=$!
if ! timeout 30 bash -c "until grep -q quorvane-started '$home/term.log'; do sleep 0.05; done"; then
  echo "the program did not start"
  kill -KILL "$pid"
  exit 1
fi
kill -TERM "$pid"
wait "$pid"
rc=$?
if [ "$rc" -ne 0 ]; then
  echo "SIGTERM ended it with $rc"
  cat "$home/term.log"
  exit 1
fi
echo "both exits clean"
