#!/usr/bin/env bash
# An installed copy works on its own: the build ($1) is installed to a temporary prefix, the
# build folder is made unreachable (a private mount namespace lays an empty folder over it), and
# the installed program is started on the X server of run_tray_xvfb.sh, under its notification
# area, with the start-up probe's checks: its skin, its tray icon's picture, its pop-up sound and
# its media plugin all come from the prefix, and it keeps its files in the user's data folder,
# not beside the program (which is writable here: we run as root). The menu entries of both
# programs and the icon are installed, and the entries are valid and start the installed programs.
# The install is made from a read-only build folder, as a user who may not write it would make
# it, into a prefix holding what the entries' Exec must quote or escape (a blank, $, quotes, a
# back-quote); a second one holds a %. A backslash, which cmake cannot install under, is tried on
# the entry writer itself.
# Exits 77 (skipped) when a private mount namespace cannot be made.
set -u
build="$(cd "$1" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/pre fix \$HOME \"q\" \`b\` 's'"

if ! unshare --mount --propagation private true 2>/dev/null; then
  echo "no private mount namespace here (needs root or user namespaces): skipped"
  exit 77
fi

# Installed by a user who may read the build folder but not write it: a read-only mount of it
# (root ignores the folder's permissions, not a read-only mount).
if ! unshare --mount --propagation private bash -c '
  mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" || exit 3
  if [ -w "$1" ]; then echo "the build folder is writable"; exit 3; fi
  cmake --install "$1" --prefix "$2"
' install-read-only "$build" "$prefix" >"$work/install.log" 2>&1; then
  echo "cmake --install from a read-only build folder failed"
  cat "$work/install.log"
  exit 1
fi
status=0
fail() { echo "$*"; status=1; }

# Everything under the prefix.
if grep -E '^-- (Installing|Up-to-date): ' "$work/install.log" | grep -vF -- ": $prefix/" | grep .; then
  fail "installed outside the prefix"
fi
for f in bin/quorvane bin/quorvane-checker share/quorvane/images share/quorvane/wav share/quorvane/menus \
         share/applications/quorvane.desktop share/applications/quorvane-checker.desktop \
         share/icons/hicolor/64x64/apps/quorvane.png; do
  [ -e "$prefix/$f" ] || fail "missing: $f"
done
ls "$prefix"/lib*/quorvane/quorvane_media.so >/dev/null 2>&1 || fail "the media plugin is not under the prefix"
# Both menu entries are valid and show an installed icon (that they start the installed programs
# is tried last, with gio).
for entry in quorvane.desktop quorvane-checker.desktop; do
  file="$prefix/share/applications/$entry"
  [ -f "$file" ] || continue
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$file" || fail "not a valid desktop entry: $file"
  fi
  icon="$(sed -n 's/^Icon=//p' "$file")"
  for size in 16 32 64 128; do
    [ -f "$prefix/share/icons/hicolor/${size}x${size}/apps/$icon.png" ] || fail "$file: no ${size} px icon $icon"
  done
done

# The installed program, with the build folder out of its reach.
mkdir -p "$work/home"
export HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_CONFIG_HOME="$work/home/config"
unset QUORVANE_HOME
unshare --mount --propagation private bash -c '
  mount -t tmpfs none "$1" || exit 3
  if [ -e "$1/bin" ]; then echo "the build folder is still there"; exit 3; fi
  QUORVANE_STARTUP_PROBE=check timeout 60 "$2/bin/quorvane"
' unreachable "$build" "$prefix" 2>"$work/program.log"
rc=$?
cat "$work/program.log"
[ "$rc" -eq 0 ] || fail "the installed program ended with $rc"
grep -q '^quorvane-started ' "$work/program.log" || fail "no start-up report"
for check in "skin yes" "tray-icon yes" "sound yes $prefix/share/quorvane/wav/pop-up_block.wav" \
             "program-folder $XDG_DATA_HOME/quorvane" "media-plugin yes"; do
  grep -qF "quorvane-check $check" "$work/program.log" || fail "expected: $check"
done
[ -d "$XDG_DATA_HOME/quorvane/Game Record" ] || fail "the record folder is not in the user's data folder"
if ls "$prefix/bin" | grep -v -x -e quorvane -e quorvane-checker | grep .; then
  fail "files were written beside the installed program"
fi
# The menu entries start the installed programs, read as the desktop reads them (GLib's gio; it
# cannot start a program whose path holds a %, so the second prefix is checked by its bytes):
# each program is replaced by a stand-in that writes down how it was started.
# Also an entry the writer makes for a program under a backslash (cmake -P, as the install runs it;
# cmake writes no file under such a path, so the entry itself goes elsewhere).
source="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
slashed="$work/back\\slash \$HOME \"q\""
mkdir -p "$slashed/bin" "$work/slashed/share/applications"
cat >"$work/write-entry.cmake" <<'CMAKE'
include("${source}/cmake/QuorvaneDesktopEntry.cmake")
quorvane_write_desktop_entry("${source}/app/quorvane/quorvane.desktop.in" "${entry}" "${program}")
CMAKE
cmake -D "source=$source" -D "entry=$work/slashed/share/applications/quorvane.desktop" -D "program=$slashed/bin/quorvane" \
  -P "$work/write-entry.cmake" >/dev/null || fail "the entry writer failed for $slashed"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$work/slashed/share/applications/quorvane.desktop" || fail "not a valid desktop entry for $slashed"
fi
if command -v gio >/dev/null; then
  # The folder of the entry | the folder of the program | the program.
  for started in "$prefix|$prefix|quorvane" "$prefix|$prefix|quorvane-checker" "$work/slashed|$slashed|quorvane"; do
    entry="${started##*|}" root="${started#*|}" root="${root%|*}" entries="${started%%|*}/share/applications"
    printf '#!/bin/sh\nprintf "%%s|%%s" "$0" "$*" >"%s/started"\n' "$work" >"$root/bin/$entry"
    chmod +x "$root/bin/$entry"
    rm -f "$work/started"
    # The program opens a file it is given (%f); the Checker takes none.
    files=()
    [ "$entry" = quorvane ] && files=("$work/a b.iso")
    gio launch "$entries/$entry.desktop" "${files[@]}" || fail "gio could not start $entries/$entry.desktop"
    timeout 10 bash -c "until [ -s '$work/started' ]; do sleep 0.05; done"
    want="$root/bin/$entry|${files[*]}"
    [ "$(cat "$work/started" 2>/dev/null)" = "$want" ] \
      || fail "$entry.desktop started \"$(cat "$work/started" 2>/dev/null)\", not \"$want\""
  done
fi
percent="$work/100% sure"
if ! cmake --install "$build" --prefix "$percent" >"$work/install-percent.log" 2>&1; then
  fail "cmake --install into a prefix with a % failed"
  cat "$work/install-percent.log"
fi
for entry in "quorvane.desktop|Exec=\"$work/100%% sure/bin/quorvane\" %f" \
             "quorvane-checker.desktop|Exec=\"$work/100%% sure/bin/quorvane-checker\""; do
  file="$percent/share/applications/${entry%%|*}"
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$file" || fail "not a valid desktop entry: $file"
  fi
  grep -qxF -- "${entry#*|}" "$file" || fail "$file: no line ${entry#*|}"
done
[ "$status" -eq 0 ] && echo "the installed copy works without the build folder"
exit "$status"
