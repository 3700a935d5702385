#!/usr/bin/env bash
# Debian 12's ninja (1.11.1) reads the dependency files of a build (which headers a file was
# compiled from, which files moc read) with a parser that ends a path at characters it does not
# know: an apostrophe, an ampersand, a double quote, ";", "*", "?", "<", ">", "^", "`", "|" and a
# tab. A path under a folder whose name holds one reads as names that do not exist, and every
# later build compiles everything again. So where the build folder or the source folder holds
# such a character, the paths below them are written in the dependency files as names relative
# to the build folder, where ninja runs (the source folder by a relative path when that holds
# none of them, else by a link in the build folder), and name the same files.
#
#   ninja_depfile_paths.sh compile BUILD SOURCE SOURCE_REL SOURCE_AS COMMAND...
#       runs the compile COMMAND (the compiler launcher of the build), then rewrites the file
#       its -MF names; the COMMAND's exit status is the script's
#   ninja_depfile_paths.sh files BUILD
#       rewrites the dependency files of moc (CMakeFiles/d/*.d in BUILD), which ninja reads anew
#       on every build (scripts/build and scripts/fuzz run it after each build)
#
# BUILD and SOURCE as the build writes them into command lines; SOURCE_REL the source folder
# relative to the build folder (as a header moc includes is named: "../<SOURCE_REL>/src/x.h"
# from moc's folder); SOURCE_AS the name that stands for it in the files (QUORVANE_DEPFILE_* in
# the build's cache).
set -uo pipefail

# escaped PATH: sets `escaped_path` to PATH as compilers write it in a dependency file: blanks, tabs
# and "#" after a backslash, "$" doubled. (No command substitution: each would start a process,
# for every compile.)
escaped() {
  escaped_path=$1
  escaped_path=${escaped_path//\$/\$\$}
  escaped_path=${escaped_path//\#/\\#}
  escaped_path=${escaped_path// /\\ }
  escaped_path=${escaped_path//$'\t'/\\$'\t'}
}

# rewrite FILE BUILD SOURCE SOURCE_REL SOURCE_AS [WHOLE]: the paths of FILE below BUILD and
# SOURCE, relative; with WHOLE, the file is replaced in one step (one that ninja reads on its next
# build). An absolute path starts a line (after its indentation) or follows a blank; the source
# folder named relative to the build folder is taken wherever it stands in a path (after the
# folders a header was included from and the ".." back from them).
rewrite() {
  # Bytes, not characters: the paths are matched byte for byte, and bash takes a long string much
  # faster so.
  local LC_ALL=C
  local file=$1 build=$2 source=$3 source_rel=$4 source_as=$5 whole=${6:-} text="" new from to escaped_path
  [ -f "$file" ] || return 0
  IFS= read -r -d '' text <"$file"
  escaped "$source_as"
  to=$escaped_path/
  escaped "$build"
  from=$escaped_path/
  new=${text//" $from"/" "}
  new=${new//$'\t'"$from"/$'\t'}
  escaped "$source"
  from=$escaped_path/
  new=${new//" $from"/" $to"}
  new=${new//$'\t'"$from"/$'\t'"$to"}
  if [ "$source_rel" != "$source_as" ]; then
    escaped "$source_rel"
    from=$escaped_path/
    new=${new//"$from"/"$to"}
  fi
  [ "$new" = "$text" ] && return 0
  if [ -n "$whole" ]; then
    printf '%s' "$new" >"$file.rewritten" && mv -f "$file.rewritten" "$file"
  else
    # In place: ninja reads a compile's file once the compile has ended well, and then no more.
    printf '%s' "$new" >"$file"
  fi
}

mode=${1:-}
case $mode in
  compile)
    [ $# -ge 6 ] || exit 2
    build=$2 source=$3 source_rel=$4 source_as=$5
    shift 5
    depfile=""
    previous=""
    for arg in "$@"; do
      [ "$previous" = -MF ] && depfile=$arg
      previous=$arg
    done
    "$@"
    status=$?
    if [ "$status" -eq 0 ] && [ -n "$depfile" ]; then
      rewrite "$depfile" "$build" "$source" "$source_rel" "$source_as" || exit 1
    fi
    exit "$status"
    ;;
  files)
    [ $# -eq 2 ] || exit 2
    build=$2
    cache="$build/CMakeCache.txt"
    [ -f "$cache" ] || exit 0
    # A value of the cache; CMake puts one with a blank at an end between single quotes.
    cached() {
      local v
      v=$(sed -n "s/^$1:INTERNAL=//p" "$cache")
      [[ $v == \'*\' && ${#v} -ge 2 ]] && v=${v:1:${#v}-2}
      printf '%s' "$v"
    }
    source_as=$(cached QUORVANE_DEPFILE_SOURCE_AS)
    [ -n "$source_as" ] || exit 0 # nothing to rewrite in this build
    source=$(cached CMAKE_HOME_DIRECTORY)
    source_rel=$(cached QUORVANE_DEPFILE_SOURCE_REL)
    binary=$(cached QUORVANE_DEPFILE_BUILD)
    shopt -s nullglob
    for f in "$build"/CMakeFiles/d/*.d; do
      rewrite "$f" "$binary" "$source" "$source_rel" "$source_as" whole || exit 1
    done
    ;;
  *)
    echo "usage: ninja_depfile_paths.sh compile BUILD SOURCE SOURCE_REL SOURCE_AS COMMAND... | files BUILD" >&2
    exit 2
    ;;
esac
