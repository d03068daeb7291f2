#!/bin/bash
# Counts the instructions our `sq` executes on each Squirrel benchmark (callgrind, whole process) and
# prints them beside the reference interpreter's figures and Lua 5.4's on the translations in lua/
# (when `lua5.4` is installed), with the ratios and a check of each run's last line.
# Usage: run_callgrind.sh SQ [BENCH_DIR] [NAME...]   (BENCH_DIR defaults to ../shared/squirrel/bench
# beside the repository). Build `sq` in Release first.
set -u
sq=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
benchDir=${2:-$here/../../../shared/squirrel/bench}
shift $(($# < 2 ? $# : 2))  # SQ and BENCH_DIR; the names follow
if [ ! -d "$benchDir" ]; then
    echo "SKIP: benchmark folder $benchDir is not present"
    exit 0
fi
lua=$(command -v lua5.4 || true)
cd "$benchDir" || exit 1
names=("$@")
[ ${#names[@]} -eq 0 ] && names=($(ls *.nut | sed 's/\.nut$//'))

# instructions COMMAND...: the whole process's instruction count, or nothing.
instructions() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
        sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}
# checked EXPECTED_FILE COMMAND...: "ok" when the command's last line is one of EXPECTED_FILE's lines.
checked() {
    local last
    last=$("${@:2}" 2>&1 | tail -n 1)
    if grep -qxF -- "$last" "$1"; then echo ok; else echo "WRONG: $last"; fi
}
# ratio A B: A / B to two places; "-" when either is missing.
ratio() {
    awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0 && a > 0) printf "%.2f", a / b; else print "-" }'
}

printf "%-16s %14s %14s %6s %14s %6s  %s\n" benchmark ours reference ratio lua vs.lua output
for name in "${names[@]}"; do
    ref=$(grep "^| $name |" REFERENCE.md | awk -F'|' '{gsub(/[ ,]/, "", $4); print $4}')
    check=$(checked EXPECTED.md "$sq" "$name.nut")
    ours=$(instructions "$sq" "$name.nut")
    [ "$check" = ok ] || ours=""  # a run that printed the wrong result does not count
    luaCount=""
    if [ -n "$lua" ] && [ -f "$here/lua/$name.lua" ]; then
        luaCheck=$(checked "$here/lua/EXPECTED.md" "$lua" "$here/lua/$name.lua")
        if [ "$luaCheck" = ok ]; then luaCount=$(instructions "$lua" "$here/lua/$name.lua")
        else check="$check; lua $luaCheck"; fi
    fi
    printf "%-16s %14s %14s %6s %14s %6s  %s\n" "$name" "${ours:--}" "${ref:--}" "$(ratio "$ours" "$ref")" \
        "${luaCount:--}" "$(ratio "$ours" "$luaCount")" "$check"
done
