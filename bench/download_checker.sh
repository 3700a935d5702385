#!/usr/bin/env bash
# The Checker's download control against curl: a file from a loopback `python3 -m http.server`,
# fetched in interleaved rounds by both into the same folder (bench/download/download_run.cpp).
# Usage: bench/download_checker.sh [--size-mib N] [--rounds N] [--folder DIR]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
driver="${QUORVANE_BUILD_DIR:-$root/build}/bench/download_run"
[ -x "$driver" ] || { echo "build first (scripts/build): $driver is missing" >&2; exit 1; }
for tool in curl python3; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 1; }
done
QT_QPA_PLATFORM=offscreen exec "$driver" "$@"
