#!/usr/bin/env bash
# The program starts without the libraries of its on-demand plugins: its executable ($1) needs
# neither Qt Multimedia (the media plugin), Qt WebEngine (the web engine plugin) nor Qt Network
# (the web fetch plugin). Exits 77 (skipped) without readelf.
set -u
command -v readelf >/dev/null || { echo "readelf is not installed: skipped"; exit 77; }
needed="$(readelf -d "$1" | grep NEEDED)" || { echo "no dynamic section in $1"; exit 1; }
if grep -E 'Qt6(Multimedia|WebEngine|Network)' <<<"$needed"; then
  echo "$1 links the libraries above, which only its plugins may load"
  exit 1
fi
echo "ok: $(wc -l <<<"$needed") libraries needed, none of Qt Multimedia, Qt WebEngine or Qt Network"
