# Sourced by the start-up benchmarks once their options are read: checks that the programs
# ($program, $empty, $driver) are built, and with bus=1 runs the script again inside a session
# bus of its own, as a desktop has one (it ends with the script); with bus=0 the programs get none.
# Needs $args, the script's own arguments.
for f in "$program" "$empty" "$driver"; do
  [ -x "$f" ] || { echo "build first (scripts/build): $f is missing" >&2; exit 1; }
done
if [ "$bus" = 1 ] && [ -z "${QUORVANE_BENCH_BUS:-}" ]; then
  exec env QUORVANE_BENCH_BUS=1 dbus-run-session -- "$0" "${args[@]}"
fi
[ "$bus" = 1 ] || unset DBUS_SESSION_BUS_ADDRESS

# Statistics of the numbers on standard input, one a line: "median M (min A, max B, N values)",
# and, from six values on, the 95% interval of the median ("95% interval L to H"): the order
# statistics k and N+1-k, k the largest with P(Binomial(N, 1/2) < k) <= 2.5%, which needs no
# assumption about how the values spread. With `resolution` given, the median is resolved to it
# when the interval is no wider; prints "resolved" or "unresolved" last.
spread() {
  sort -g | awk -v resolution="${1:-}" '{ v[NR] = $1 } END {
    n = NR
    if (n == 0) { print "no values"; exit }
    m = n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
    p = 0.5 ^ n; below = 0; k = 0
    for (i = 0; i < n; ++i) { if (below + p > 0.025) break; below += p; k = i + 1; p = p * (n - i) / (i + 1) }
    text = sprintf("median %.3f (min %.3f, max %.3f, %d values", m, v[1], v[n], n)
    if (k > 0) text = text sprintf("; 95%% interval %.3f to %.3f", v[k], v[n + 1 - k])
    text = text ")"
    if (resolution != "") text = text ((k > 0 && v[n + 1 - k] - v[k] <= resolution) ? " resolved" : " unresolved")
    print text }'
}

# Runs the driver's comparison of the empty window and the program in $1 sets (each set its own
# medians and ratio) and prints the ratio's median and range over the sets, so that a figure says
# how far it moves from one set to the next. The other arguments go to the driver.
compare_sets() {
  local sets="$1" set out kind ratios=()
  shift
  for set in $(seq 1 "$sets"); do
    out=$("$driver" "$@")
    echo "set $set:"
    sed 's/^/  /' <<<"$out"
    ratios+=("$(awk '/^ratio / { print $NF }' <<<"$out")")
    kind=$(awk '/^ratio / { sub(/^ratio /, ""); sub(/: [^ ]*$/, ""); print }' <<<"$out")
  done
  printf '%s\n' "${ratios[@]}" | sort -g | awk -v sets="$sets" -v kind="$kind" '{ r[NR] = $1; all = all " " $1 }
    END { m = NR % 2 ? r[(NR + 1) / 2] : (r[NR / 2] + r[NR / 2 + 1]) / 2
          printf "%s ratio over %d sets: median %.2f (min %.2f, max %.2f; sets:%s)\n", kind, sets, m, r[1], r[NR], all }'
}
