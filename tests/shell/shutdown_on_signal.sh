#!/usr/bin/env bash
# The real program ($1) ends as Exit does when it is told to end from outside: SIGTERM, SIGHUP
# and SIGINT (a kill, the end of the terminal or desktop session). With "Unload USBhost" ticked,
# the USB host server it serves with (the recording stand-in $2, installed as usbhostfs_pc) gets
# its close; with "Unload NEThost" clear, the network server runs on. The main window is hidden in
# the notification area ("Auto Hide"), as it is at a log-out. Each end takes the folder of the
# tools' logs along. A run killed outright (SIGKILL) leaves its folder, and the next start removes
# it. Run by run_tray_xvfb.sh.
set -u
program="$1"
recorder="$2"
home="$(mktemp -d)"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null; done
  rm -rf "$home"
}
trap cleanup EXIT

mkdir -p "$home/tools" "$home/Games" "$home/tmp"
cp "$recorder" "$home/tools/usbhostfs_pc"
cp "$recorder" "$home/tools/nethostfs"
log="$home/tools.log"
status=0
# The folders of tool logs in the program's temporary folder.
logFolders() { find "$home/tmp" -mindepth 1 -maxdepth 1 -name 'quorvane-tools-*' | sort; }
cat >"$home/Opt.ini" <<INI
[Settings]
Hide UsbHost=1
Usb_Systray=1
Hide Quorvane=1
Auto Start=1
USBhostfs=$home/tools/usbhostfs_pc
Nethostfs=$home/tools/nethostfs
Close Usb=1
Close Net=0
USB Stream=True
NET Stream=False
[INI]
Path="$home/Games/"
INI
# Starts the program ($pid) and waits for its USB server ($usb): "Auto Start/Execute" serves the
# folder at start-up, and the server is running once it wrote its record. $1 names the round.
start() {
  : >"$log"
  TMPDIR="$home/tmp" QUORVANE_HOME="$home" QUORVANE_TOOL_LOG="$log" QUORVANE_TOOL_STAY_MS=-1 QUORVANE_STARTUP_PROBE=1 \
    "$program" 2>"$home/program.log" &
  pid=$!
  pids+=("$pid")
  if ! timeout 30 bash -c "until grep -q '^@@ usbhostfs_pc ' '$log' && grep -q quorvane-started '$home/program.log'; do sleep 0.05; done"; then
    echo "$1: the program or its USB server did not start"
    cat "$home/program.log" "$log"
    exit 1
  fi
  usb="$(grep '^@@ usbhostfs_pc ' "$log" | head -1 | cut -d' ' -f3)"
  pids+=("$usb")
}
for sig in TERM HUP INT; do
  start "SIG$sig"
  # The network server, started by hand from the program's own menu, is left out here: it is
  # started directly, and only its name is watched (it must not be touched).
  QUORVANE_TOOL_LOG="$log" QUORVANE_TOOL_STAY_MS=-1 "$home/tools/nethostfs" &
  net=$!
  pids+=("$net")
  kill "-$sig" "$pid"
  if ! timeout 30 bash -c "while kill -0 $pid 2>/dev/null; do sleep 0.05; done"; then
    echo "SIG$sig: the program did not end"
    exit 1
  fi
  wait "$pid"
  rc=$?
  if [ "$rc" -ne 0 ]; then
    echo "SIG$sig ended it with $rc"
    cat "$home/program.log"
    status=1
  fi
  if ! timeout 10 bash -c "until grep -q '^@@ term $usb\$' '$log'; do sleep 0.05; done"; then
    echo "SIG$sig: the USB server was not closed (\"Unload USBhost\" is ticked)"
    cat "$log"
    status=1
  fi
  if ! kill -0 "$net" 2>/dev/null; then
    echo "SIG$sig: the network server was ended (\"Unload NEThost\" is clear)"
    status=1
  fi
  if [ -n "$(logFolders)" ]; then
    echo "SIG$sig left the folder of the tools' logs: $(logFolders)"
    status=1
  fi
  kill -TERM "$net"
  wait "$net" 2>/dev/null
  kill -KILL "$usb" 2>/dev/null
done

# Killed outright while its USB server runs: the folder stays; the next start removes it, keeps
# its own while it runs, and takes that along at its end.
start SIGKILL
kill -KILL "$pid"
wait "$pid" 2>/dev/null
left="$(logFolders)"
if [ "$(echo "$left" | grep -c .)" -ne 1 ]; then
  echo "a killed run left $(echo "$left" | grep -c .) folders of tool logs, not 1: $left"
  status=1
fi
start "the start after SIGKILL"
if ! timeout 10 bash -c "while [ -e '$left' ]; do sleep 0.05; done"; then
  echo "the next start did not remove the killed run's folder $left"
  status=1
fi
if [ "$(logFolders | grep -c .)" -ne 1 ]; then
  echo "the running program's own folder of tool logs is not there: $(logFolders)"
  status=1
fi
kill -TERM "$pid"
timeout 30 bash -c "while kill -0 $pid 2>/dev/null; do sleep 0.05; done"
if [ -n "$(logFolders)" ]; then
  echo "SIGTERM after a killed run left: $(logFolders)"
  status=1
fi
[ "$status" -eq 0 ] && echo "SIGTERM, SIGHUP and SIGINT each closed the USB server, ended the program and took the folder of tool logs along; the start after a SIGKILL removed the folder the killed run left"
exit "$status"
