#!/usr/bin/env bash
# A real run of the Checker ($1) on a private Xvfb display, driven with the pointer as a user
# would: Check, then "Next >>" until "Finished!" ends the program. Two of its eight files are
# missing from a temporary system folder and are served by a loopback HTTP server; the
# registration command is the recording stand-in ($2). Checks that both files were installed
# and registered and that the program ended by itself.
# QUORVANE_SHOTS=folder also keeps a screenshot of every step. Exits 77 (skipped) when Xvfb,
# xdotool or python3 is missing. Everything it starts is stopped on exit.
set -u
program="$1"
recorder="$2"
for tool in Xvfb xdotool python3; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is not installed: skipped"
    exit 77
  fi
done

work="$(mktemp -d)"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAILED: $*"; [ -f "$work/checker.log" ] && cat "$work/checker.log"; exit 1; }

# The files: six present (two in the letter case a Wine prefix has them in), two served (with
# their checksums in the list).
home="$work/home"
sys="$home/sys"
mkdir -p "$sys" "$work/www/files/ocx-dll" "$home/bin"
for f in mscomct2.ocx comdlg32.ocx mscomctl.ocx msdxm.ocx richtx32.ocx COMDLG32.DLL; do
  echo "installed long ago" >"$sys/$f"
done
: >"$home/checker.sha256"
for f in msinet.ocx comctl32.ocx; do
  head -c 40000 /dev/urandom >"$work/www/files/ocx-dll/$f"
  (cd "$work/www/files/ocx-dll" && sha256sum "$f") >>"$home/checker.sha256"
done
cp "$recorder" "$home/bin/wine"

# The server: 127.0.0.1, a port the system picks, written to a file once it listens.
python3 - "$work/www" "$work/port" >"$work/http.log" 2>&1 <<'PY' &
import functools, http.server, os, sys
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=sys.argv[1])
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
with open(sys.argv[2] + ".tmp", "w") as f:
    f.write(str(server.server_address[1]))
os.rename(sys.argv[2] + ".tmp", sys.argv[2])
server.serve_forever()
PY
pids+=($!)
for _ in $(seq 1 100); do [ -f "$work/port" ] && break; sleep 0.1; done
[ -f "$work/port" ] || fail "the HTTP server did not start"
printf '[Checker]\r\nSystem Folder=%s\r\nDownload Host=127.0.0.1\r\nDownload Port=%s\r\nRegister Command=%s regsvr32\r\n' \
  "$sys" "$(cat "$work/port")" "$home/bin/wine" >"$home/Opt.ini"

# shellcheck source=../shared/private_xvfb.sh
. "$(dirname "${BASH_SOURCE[0]}")/../shared/private_xvfb.sh"
start_private_xvfb 1280x800x24 || fail "Xvfb did not start"
pids+=("$xvfb_pid")
export DISPLAY=":$display"
unset DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work" QUORVANE_HOME="$home" QUORVANE_TOOL_LOG="$work/tool.log"

"$program" >"$work/checker.log" 2>&1 &
checker=$!
pids+=($checker)
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^DLL OCX Checker\.$' | head -1)
[ -n "$window" ] || fail "the window did not appear"
eval "$(xdotool getwindowgeometry --shell "$window")"
shot() { [ -n "${QUORVANE_SHOTS:-}" ] && import -window root -crop 420x330+$((X - 10))+$((Y - 10)) "$QUORVANE_SHOTS/$1.png"; }
click() { xdotool mousemove "$((X + $1))" "$((Y + $2))" click 1; }

shot 1-ready
click 33 10                       # Check
[ -n "${QUORVANE_SHOTS:-}" ] && sleep 1 && shot 2-searching
# "Next >>" (list), "Next >>" (download), then "Finished!", all at the same place; a click on
# a disabled button does nothing. The flow gets 90 seconds however busy the machine is (the
# check alone waits 5), not a number of clicks.
step=3
deadline=$((SECONDS + 90))
while [ "$SECONDS" -lt "$deadline" ]; do
  kill -0 "$checker" 2>/dev/null || break
  click 94 10
  sleep 0.3
  # Rest on the fourth row: the list shows its balloon there.
  [ -n "${QUORVANE_SHOTS:-}" ] && xdotool mousemove "$((X + 60))" "$((Y + 100))" && sleep 0.6
  kill -0 "$checker" 2>/dev/null && shot "$step-step" && step=$((step + 1))
done
kill -0 "$checker" 2>/dev/null && fail "the program did not end with Finished!"
wait "$checker"
code=$?
[ "$code" = 0 ] || fail "the program ended with code $code"

for f in msinet.ocx comctl32.ocx; do
  cmp -s "$sys/$f" "$work/www/files/ocx-dll/$f" || fail "$f was not installed"
  grep -qx "arg=$sys/$f" "$work/tool.log" || fail "$f was not registered"
done
[ "$(ls -A "$sys" | wc -l)" = 8 ] || fail "files were left behind: $(ls -A "$sys")"
echo "the Checker installed and registered both files and ended with Finished!"
