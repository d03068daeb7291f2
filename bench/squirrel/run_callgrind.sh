#!/bin/bash
# Counts the instructions our `sq` executes on each Squirrel benchmark (callgrind, whole process) and
# prints them beside the reference interpreter's figures, with a check of the benchmark's last line.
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
cd "$benchDir" || exit 1
names=("$@")
[ ${#names[@]} -eq 0 ] && names=($(ls *.nut | sed 's/\.nut$//'))
printf "%-16s %16s %16s %7s  %s\n" benchmark ours reference ratio output
for name in "${names[@]}"; do
    ref=$(grep "^| $name |" REFERENCE.md | awk -F'|' '{gsub(/[ ,]/, "", $4); print $4}')
    last=$("$sq" "$name.nut" 2>&1 | tail -n 1)
    if grep -qxF -- "$last" EXPECTED.md; then check=ok; else check="WRONG: $last"; fi
    ours=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null "$sq" "$name.nut" 2>&1 >/dev/null |
           sed -n 's/.*Collected : \([0-9]*\).*/\1/p')
    ratio=$(awk -v a="$ours" -v b="$ref" 'BEGIN { if (b > 0 && a > 0) printf "%.2f", a / b; else print "-" }')
    [ "$check" = ok ] || ratio="-"  # a run that printed the wrong result does not count
    printf "%-16s %16s %16s %7s  %s\n" "$name" "${ours:--}" "${ref:--}" "$ratio" "$check"
done
