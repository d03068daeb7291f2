#!/usr/bin/env bash
# The config program as a player starts it, where no dialog can open: no display, a folder that
# cannot be entered, a mistake on the command line.
set -u
config=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/../support/checks.sh"

(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY "$config" 2>"$work/err")
check "no display ends with exit code 1" test $? -eq 1
check "no display is one line on standard error" test "$(cat "$work/err")" = "config: cannot open a display"
check "no display writes nothing" test "$(ls "$work")" = "err"

env -u DISPLAY "$config" "$work/missing" 2>"$work/err"
check "a missing game folder ends with exit code 1" test $? -eq 1
check "a missing game folder is named" grep -q "cannot enter the game folder $work/missing" "$work/err"

"$config" one two 2>"$work/err"
check "two folders are a mistake" test $? -eq 2
check "the mistake shows the usage" grep -q "usage: config \[GAME_DIR\]" "$work/err"

checks_passed
