#!/usr/bin/env bash
# A later build after no change does nothing, from a source folder and a build folder of any name:
# an invariant over random folder names of the characters a user's path may hold and CMake builds
# from (blanks, an apostrophe, an ampersand, "*", "?", "^", "`", "%", ":", ",", "=", "!", "~", "@",
# "+", parentheses, braces, letters outside ASCII; CMake itself builds from no folder with a
# double quote, "<", ">", "|", "#", "[", "]", ";", "$" or a backslash). Each has a small project
# built as the program is: with cmake/QuorvaneDepfiles.cmake, Ninja, a header beside the source,
# one made in the build folder and a class that moc reads, and scripts/build's rewriting of moc's
# dependency files after each build. For each: the second build does nothing, a touched header
# under the odd folder is compiled again (its dependency is known), and the build after that does
# nothing again. Half the build folders lie inside the source folder, half beside it. QV_SEED=<n>
# repeats a run.
#
#   later_build_does_nothing.sh SOURCE_ROOT
set -uo pipefail
root=$1
seed=${QV_SEED:-$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')}
echo "[   SEED   ] QV_SEED=$seed"
RANDOM=$seed
work=$(mktemp -d "${TMPDIR:-/tmp}/later-build.XXXXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT

odd=(" " "'" "&" "*" "?" "^" '`' "%" ":" "," "=" "(" ")" "{" "}" "!" "~" "@" "+" "é" "ß" "Ж" "中" "a" "b" "c")
name() {
  local n="" i
  for ((i = 0; i < 1 + RANDOM % 16; i++)); do
    n+=${odd[RANDOM % ${#odd[@]}]}
  done
  printf '%s' "$n"
}

# What a build did: its steps, or "nothing".
build() {
  local b=$1 out
  out=$(cmake --build "$b" 2>&1) || { echo "the build failed: $out" >&2; return 1; }
  "$root/cmake/ninja_depfile_paths.sh" files "$b" || return 1
  if grep -q '^ninja: no work to do' <<<"$out"; then
    echo nothing
  else
    grep -o '^\[[0-9]*/[0-9]*\] .*' <<<"$out"
  fi
}

failed=0
for round in 1 2 3 4 5 6; do
  src="$work/$round $(name)"
  [ $((RANDOM % 2)) = 0 ] && src+="/$(name)'s"
  if [ $((RANDOM % 2)) = 0 ]; then
    bld="$src/build $(name)"
  else
    bld="$work/$round build $(name)"
  fi
  mkdir -p "$src/cmake" "$src/inc" "$bld" || exit 1
  cp "$root/cmake/QuorvaneDepfiles.cmake" "$root/cmake/ninja_depfile_paths.sh" "$src/cmake/"
  cat >"$src/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(LaterBuild LANGUAGES CXX)
list(APPEND CMAKE_MODULE_PATH ${CMAKE_SOURCE_DIR}/cmake)
include(QuorvaneDepfiles)
find_package(Qt6 REQUIRED COMPONENTS Core)
set(CMAKE_AUTOMOC ON)
file(WRITE ${CMAKE_BINARY_DIR}/made/made.h "inline int made() { return 2; }\n")
add_executable(later main.cpp inc/thing.h)
target_include_directories(later PRIVATE inc ${CMAKE_BINARY_DIR}/made)
target_link_libraries(later PRIVATE Qt6::Core)
CMAKE
  printf '#pragma once\n#include <QObject>\nclass Thing : public QObject\n{\n    Q_OBJECT\n};\ninline int thing() { return 1; }\n' >"$src/inc/thing.h"
  printf '#include "thing.h"\n#include "made.h"\nint main() { Thing t; return thing() + made() == 3 ? 0 : 1; }\n' >"$src/main.cpp"
  what="source $(printf '%q' "$src"), build $(printf '%q' "$bld")"
  if ! cmake -S "$src" -B "$bld" -G Ninja >"$work/configure.log" 2>&1; then
    echo "$what: cmake failed"; cat "$work/configure.log"; failed=1; continue
  fi
  first=$(build "$bld") || { echo "$what: $first"; failed=1; continue; }
  second=$(build "$bld")
  touch "$src/inc/thing.h"
  third=$(build "$bld")
  fourth=$(build "$bld")
  if [ "$second" != nothing ] || ! grep -q "main.cpp.o" <<<"$third" || [ "$fourth" != nothing ]; then
    echo "$what:"
    echo "  second build: $second"
    echo "  after a touched header: $third"
    echo "  the build after that: $fourth"
    (cd "$bld" && ninja -n -d explain 2>&1 | head -5)
    failed=1
  else
    echo "$what: a second build does nothing; a touched header is compiled again"
  fi
done
exit "$failed"
