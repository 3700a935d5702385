#!/usr/bin/env bash
# The explorer's folder copy of this build beside the same benchmark (bench/copy_folder_speed.cpp)
# built from another commit, and beside cp -r + sync, in interleaved rounds.
#   bench/copy_folder_against.sh [COMMIT] [copy_folder_speed arguments: --over, --fat, --rounds N ...]
# COMMIT (ada79bb unless given) is checked out detached in a worktree of its own
# (QUORVANE_AGAINST_TREE, else wt-<COMMIT> beside this one), which is never committed to. This
# build's benchmark source (and the FAT image of the tests, for --fat) is put there, so that both
# sides run the same benchmark against their own copy, and only the benchmark is built there.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
commit=ada79bb
if [ $# -gt 0 ] && [[ "$1" != --* ]]; then
  commit="$1"
  shift
fi
tree="${QUORVANE_AGAINST_TREE:-$(dirname "$root")/wt-$commit}"
if [ ! -d "$tree" ]; then
  git -C "$root" worktree add --detach "$tree" "$commit"
fi
cp "$root/bench/copy_folder_speed.cpp" "$tree/bench/copy_folder_speed.cpp"
mkdir -p "$tree/tests/support"
cp "$root/tests/support/FatImage.h" "$tree/tests/support/FatImage.h"
if ! grep -q copy_folder_speed "$tree/bench/CMakeLists.txt"; then
  cat >>"$tree/bench/CMakeLists.txt" <<'EOF'

add_executable(copy_folder_speed copy_folder_speed.cpp RunFigures.h)
set_target_properties(copy_folder_speed PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
target_link_libraries(copy_folder_speed PRIVATE quorvane_style quorvane_explorer)
target_include_directories(copy_folder_speed PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
EOF
fi
QUORVANE_TARGETS=copy_folder_speed "$tree/scripts/build" -DQUORVANE_BENCH=ON
QUORVANE_TARGETS=copy_folder_speed "$root/scripts/build" -DQUORVANE_BENCH=ON
build="${QUORVANE_BUILD_DIR:-$root/build}"
cd "$build"
exec "$build/bench/copy_folder_speed" --against "$tree/build/bench/copy_folder_speed" --label "$commit" "$@"
