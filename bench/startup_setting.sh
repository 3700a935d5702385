# Sourced by the main program's start-up benchmarks after bench/private_display.sh: the setting a
# start is measured in. With tray=1, trayer as the notification area (waited for); Qt on X11;
# a program folder ($QUORVANE_HOME) that restores a served folder of 50 games.
if [ "${tray:-1}" = 1 ]; then
  trayer --edge bottom --align right --widthtype request --height 24 >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 1 100); do
    xwininfo -root -tree 2>/dev/null | grep -qi trayer && break
    sleep 0.05
  done
fi
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work"

export QUORVANE_HOME="$work/home"
games="$work/home/games/PSP/ISO"
mkdir -p "$games"
for i in $(seq 1 40); do head -c 4096 /dev/zero >"$games/Game $i.iso"; done
for i in $(seq 1 10); do head -c 4096 /dev/zero >"$games/Game $i.cso"; done
printf '[Settings]\r\nDir=/\r\nPath=%s\r\n[INI]\r\nPath="%s/"\r\n' "${games#/}" "$games" >"$QUORVANE_HOME/Opt.ini"
