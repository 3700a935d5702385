#!/usr/bin/env bash
# Writes app/quorvane/startup-order.txt: the program's own functions that a start runs, up to the
# first paint and a few status ticks after it. The link lays them out together (see
# cmake/QuorvaneStartupOrder.cmake), so a start touches a small block of the executable instead
# of pages all over it. Run it after larger changes to what a start does; the test
# Program.StartUpOrderIsCurrent says when the list has drifted too far from the code.
# The start is the benchmark's: a private Xvfb, trayer, a session bus of its own and a served
# folder restored. Needs valgrind (callgrind).
# A start under valgrind is slow: the X server's first expose of the splash can come after the
# splash is gone, so its painting may not run there though it runs in a real start. --merge keeps
# the names of the current list that the program still defines.
# Usage: bench/startup_order.sh [--settle-seconds S] [--merge]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QUORVANE_BUILD_DIR:-$root/build}"
program="$build/bin/quorvane"
out="$root/app/quorvane/startup-order.txt"
settle=3
merge=0
args=("$@")
while [ $# -gt 0 ]; do
  case "$1" in
    --settle-seconds) settle="$2"; shift ;;
    --merge) merge=1 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
  shift
done
[ -x "$program" ] || { echo "build first (scripts/build): $program is missing" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "needs valgrind (apt-get install valgrind)" >&2; exit 1; }

if [ -z "${QUORVANE_BENCH_BUS:-}" ]; then
  exec env QUORVANE_BENCH_BUS=1 dbus-run-session -- "$0" "${args[@]}"
fi
source "$root/bench/private_display.sh"
source "$root/bench/startup_setting.sh"

QUORVANE_STARTUP_PROBE=1 valgrind --tool=callgrind --demangle=no --dump-instr=no \
  --callgrind-out-file="$work/cg.out" "$program" >/dev/null 2>"$work/probe.log" &
pid=$!
pids+=($pid)
for _ in $(seq 1 1200); do grep -q '^quorvane-started' "$work/probe.log" && break; sleep 0.05; done
grep -q '^quorvane-started' "$work/probe.log" || { echo "the program did not start" >&2; cat "$work/probe.log" >&2; exit 1; }
sleep "$settle"
callgrind_control --dump "$pid" >/dev/null 2>&1
for _ in $(seq 1 200); do [ -s "$work/cg.out.1" ] && break; sleep 0.05; done
kill "$pid"
wait "$pid" 2>/dev/null || true

python3 - "$work/cg.out.1" "$program" "$out" "$merge" <<'PY'
import os, re, subprocess, sys
dump, program, out, merge = sys.argv[1:]
objects, functions, current, ran = {}, {}, None, set()
for line in open(dump, errors="replace"):
    m = re.match(r"^(c?ob)=\((\d+)\)(?: (.*))?", line)
    if m:
        if m.group(3):
            objects[m.group(2)] = m.group(3).strip()
        if m.group(1) == "ob":
            current = objects[m.group(2)]
        continue
    m = re.match(r"^(c?fn)=\((\d+)\)(?: (.*))?", line)
    if m:
        if m.group(3):
            functions[m.group(2)] = m.group(3).strip()
        if m.group(1) == "fn" and current == program:
            ran.add(functions[m.group(2)])
# Only names the executable defines in its code.
defined = set()
for line in subprocess.run(["nm", "--defined-only", program], capture_output=True, text=True).stdout.splitlines():
    parts = line.split()
    if len(parts) == 3 and parts[1] in "tTwW":
        defined.add(parts[2])
if merge == "1" and os.path.exists(out):
    ran |= {line.strip() for line in open(out) if line.strip() and not line.startswith("#")}
names = sorted(ran & defined)
with open(out, "w") as f:
    f.write("# The program's functions that a start runs, laid out together by the link.\n")
    f.write("# Written by bench/startup_order.sh; do not edit by hand.\n")
    f.write("\n".join(names) + "\n")
print(f"{len(names)} functions written to {out}")
PY
