#!/usr/bin/env bash
# The start-up order file ($2) still names the code of the executable ($1): at least 60% of its
# functions are there (else bench/startup_order.sh must be run again). With the ordered link ($3
# is ON), the listed functions lie in one block at most 10% larger than their code. Exits 77
# (skipped) without nm.
set -u
command -v nm >/dev/null || { echo "nm is not installed: skipped"; exit 77; }
python3 - "$@" <<'PY'
import subprocess, sys
program, order_file, ordered = sys.argv[1], sys.argv[2], sys.argv[3] in ("ON", "1", "TRUE")
listed = [l.strip() for l in open(order_file) if l.strip() and not l.startswith("#")]
symbols = {}
for line in subprocess.run(["nm", "-S", "--defined-only", program], capture_output=True, text=True).stdout.splitlines():
    parts = line.split()
    if len(parts) == 4 and parts[2] in "tTwW":
        symbols.setdefault(parts[3], (int(parts[0], 16), int(parts[1], 16)))
found = [symbols[n] for n in listed if n in symbols]
share = len(found) / max(1, len(listed))
print(f"{len(found)} of {len(listed)} listed functions are in the executable ({share:.0%})")
if share < 0.6:
    print("the start-up order no longer fits the code: run bench/startup_order.sh")
    sys.exit(1)
if ordered:
    start = min(a for a, _ in found)
    end = max(a + s for a, s in found)
    code = sum(s for _, s in found)
    print(f"they span {end - start} bytes for {code} bytes of code")
    if end - start > code * 1.1:
        print("the listed functions are not laid out together")
        sys.exit(1)
PY
