#!/usr/bin/env bash
# scripts/fuzz --gate names what made a target fail, as it lies: in a copy of the script beside a
# small project of one real libFuzzer target (clang) that fails on an input beginning with "!":
# - a kept input that fails (fuzz/corpus/fuzz_bang/kept!input): the gate fails and its end names
#   that input; it speaks of no finding, the findings folder stays empty, and libFuzzer's copy of
#   the input is left nowhere (not in the folder the gate ran from either);
# - none kept, the search finds one: the gate fails and names the findings folder, which holds it.
#
#   fuzz_gate_names_what_fails.sh SOURCE_ROOT
set -uo pipefail
root=$1
for tool in clang++ cmake ninja; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed: skipped"; exit 77; }
done
# The copy's own build folder and the gate's own seed and scale, whatever the caller's are (CI
# names its build folders).
unset QUORVANE_FUZZ_BUILD_DIR FUZZ_GATE_SEED FUZZ_GATE_SCALE
work=$(mktemp -d "${TMPDIR:-/tmp}/fuzz-gate.XXXXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
project="$work/project of Zoë's"
mkdir -p "$project/scripts" "$project/cmake" "$project/fuzz/corpus/fuzz_bang" "$work/ran from"
cp "$root/scripts/fuzz" "$project/scripts/"
cp "$root/cmake/ninja_depfile_paths.sh" "$project/cmake/"
cat >"$project/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(Gate LANGUAGES CXX)
add_executable(fuzz_bang bang.cpp)
target_compile_options(fuzz_bang PRIVATE -fsanitize=fuzzer)
target_link_options(fuzz_bang PRIVATE -fsanitize=fuzzer)
set_target_properties(fuzz_bang PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz/bin)
add_custom_target(quorvane_fuzz_targets DEPENDS fuzz_bang)
CMAKE
cat >"$project/bang.cpp" <<'CPP'
#include <cstddef>
#include <cstdint>
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 0 && data[0] == '!')
        __builtin_trap();
    return 0;
}
CPP
printf 'plain' >"$project/fuzz/corpus/fuzz_bang/plain"
failed=0
check() { # what condition
  if eval "$2"; then echo "ok: $1"; else echo "FAILED: $1"; failed=1; fi
}

# A kept input that fails.
kept="$project/fuzz/corpus/fuzz_bang/kept!input"
printf '!kept' >"$kept"
out=$(cd "$work/ran from" && FUZZ_JOBS=1 "$project/scripts/fuzz" --gate 2>&1)
status=$?
last=$(tail -3 <<<"$out")
check "the gate fails" '[ "$status" -ne 0 ]'
check "its end names the kept input" 'grep -qF "A kept input makes fuzz_bang fail: $kept" <<<"$last"'
check "it speaks of no finding" '! grep -q "A finding is in" <<<"$out"'
check "the findings folder is empty" '[ -z "$(ls -A "$project/build-fuzz/findings/fuzz_bang")" ]'
check "no copy of the input is left" '[ -z "$(find "$work" -name "crash-*")" ]'
[ "$failed" = 0 ] || echo "$out"

# The search finds one.
rm -f "$kept"
out=$(cd "$work/ran from" && FUZZ_JOBS=1 "$project/scripts/fuzz" --gate 2>&1)
status=$?
check "the gate fails" '[ "$status" -ne 0 ]'
check "it names the findings folder" 'grep -qF "A finding is in $project/build-fuzz/findings/<target>/" <<<"$out"'
check "which holds the finding" '[ -n "$(find "$project/build-fuzz/findings/fuzz_bang" -name "crash-*")" ]'
check "and names no kept input" '! grep -q "A kept input makes" <<<"$out"'
[ "$failed" = 0 ] || echo "$out"
exit "$failed"
