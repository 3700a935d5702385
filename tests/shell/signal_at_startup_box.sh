#!/usr/bin/env bash
# The real program ($1) told to end (SIGTERM, SIGHUP, SIGINT) while the box of its start shows
# (an Opt.ini too large to be a settings file, or one whose encoding cannot be told) ends as Exit
# does, and nothing more of the start runs: the box goes, the program ends with 0, the file is as
# it was and nothing else is made in the program folder (no "Game Record" folder) or in the
# temporary folder. Run by run_tray_xvfb.sh.
set -u
program="$1"
if ! command -v xdotool >/dev/null; then
  echo "xdotool is not installed: skipped"
  exit 77
fi
work="$(mktemp -d)"
home="$work/home"
pid=""
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Too large: a settings file of a little over 1 MiB.
{
  printf '[Settings]\r\nHide UsbHost=1\r\n'
  head -c 1100000 /dev/zero | tr '\0' ';'
} >"$work/too-large.ini"
# UTF-16 without a mark that lost a byte midway: its halves stand in both byte orders.
utf16() { local s="$1" i; for ((i = 0; i < ${#s}; i++)); do printf '%s\0' "${s:i:1}"; done; }
half=$'[Settings]\r\nHide UsbHost=1\r\nNET Stream=True\r\n'
{ utf16 "$half"; utf16 "$half" | tail -c +2; } >"$work/untold.ini"

status=0
for file in too-large untold; do
  for sig in TERM HUP INT; do
    round="$file, SIG$sig"
    rm -rf "$home" "$work/tmp"
    mkdir "$home" "$work/tmp"
    cp "$work/$file.ini" "$home/Opt.ini"
    TMPDIR="$work/tmp" QUORVANE_HOME="$home" "$program" 2>"$work/program.log" &
    pid=$!
    if ! timeout 30 xdotool search --sync --onlyvisible --name '^Quorvane: Opt\.ini$' >/dev/null 2>&1; then
      echo "$round: the start-up box did not show"
      cat "$work/program.log"
      exit 1
    fi
    kill "-$sig" "$pid"
    if ! timeout 10 bash -c "while kill -0 $pid 2>/dev/null; do sleep 0.05; done"; then
      echo "$round: the program was still running 10 s after the signal"
      status=1
      kill -KILL "$pid"
    fi
    wait "$pid"
    rc=$?
    pid=""
    if [ "$rc" -ne 0 ]; then
      echo "$round: the program ended with $rc"
      cat "$work/program.log"
      status=1
    fi
    if ! cmp -s "$home/Opt.ini" "$work/$file.ini"; then
      echo "$round: Opt.ini was written"
      status=1
    fi
    made="$(find "$home" -mindepth 1 -maxdepth 1 ! -name Opt.ini -printf "%f ")"
    if [ -n "$made" ]; then
      echo "$round: the start went on after the signal, and made in the program folder: $made"
      status=1
    fi
    if [ -n "$(ls -A "$work/tmp")" ]; then
      echo "$round: made in the temporary folder: $(ls -A "$work/tmp")"
      status=1
    fi
  done
done
[ "$status" -eq 0 ] && echo "SIGTERM, SIGHUP and SIGINT at the start-up box each ended the program with 0, Opt.ini as it was and nothing made"
exit "$status"
