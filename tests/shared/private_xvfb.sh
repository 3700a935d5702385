# shellcheck shell=bash
# Sourced by the scripts that run a program on a private X display.
#
# start_private_xvfb SCREEN [XVFB ARGUMENTS...]
#   Starts Xvfb with a screen of SCREEN (such as 1280x800x24) on a display it picks itself, in the
#   folder $work (which must exist). Sets xvfb_pid and display, or says why not and returns 1.
#   Servers that start at the same moment can race for one display number, one of its two
#   sockets each: a display is taken only when our server listens on both (the named one and the
#   abstract one clients try first); else the start is tried again.
#   The server runs in a session of its own: a Ctrl+C in the terminal, or its end, reaches what
#   runs in its foreground and not the display under it. The caller stops the server.

# Whether the server `pid` listens on both sockets of display `d`.
owns_display() {
  local d=$1 pid=$2 path inode found fds
  fds="$(ls -l "/proc/$pid/fd" 2>/dev/null)"
  for path in "/tmp/.X11-unix/X$d" "@/tmp/.X11-unix/X$d"; do
    found=0
    for inode in $(awk -v p="$path" '$8 == p { print $7 }' /proc/net/unix); do
      grep -qF "socket:[$inode]" <<<"$fds" && found=1
    done
    [ "$found" = 1 ] || return 1
  done
}

start_private_xvfb() {
  local screen=$1 attempt
  shift
  rm -f "$work/display"
  mkfifo "$work/display"
  for attempt in 1 2 3 4 5; do
    # Xvfb writes the display's number to the pipe once it accepts clients.
    setsid Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp "$@" 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    if ! read -r -t 20 display <"$work/display"; then
      echo "Xvfb did not start" >&2
      cat "$work/xvfb.log" >&2
      return 1
    fi
    if kill -0 "$xvfb_pid" 2>/dev/null && owns_display "$display" "$xvfb_pid"; then
      return 0
    fi
    echo "display :$display was taken by another server as ours started (attempt $attempt)" >&2
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
    display=""
  done
  echo "Xvfb found no display of its own" >&2
  return 1
}
