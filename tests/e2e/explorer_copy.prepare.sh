#!/usr/bin/env bash
# A computer folder with a game and a folder standing in for the PSP's memory stick.
set -eu
home="$1"
mkdir -p "$home/comp" "$home/psp/PSP/GAME" "$home/psp/ISO"
head -c 300000 /dev/urandom >"$home/comp/Lumines.iso"
echo notes >"$home/comp/notes.txt"
