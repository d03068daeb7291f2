#!/bin/bash
# Holds the door to the interpreter shut. Outside squirrel/, tests/squirrel/ and bench/squirrel/, code
# includes of squirrel/ only the embedding interface and the thin entry headers listed below; and those
# headers include nothing but each other. Prints each include that breaks this and fails.
# Usage: door_check.sh ROOT   (the repository's root; build folders and hidden folders are skipped)
set -u
root=$(realpath "${1:?usage: door_check.sh ROOT}")
public=(
    squirrel/squirrel.h
    squirrel/libs/aux_library.h
    squirrel/libs/standard_libraries.h
)

isPublic() {
    local header
    for header in "${public[@]}"; do [ "$1" = "$header" ] && return 0; done
    return 1
}

# Every C or C++ file below ROOT, as "PATH" relative to ROOT.
sources() {
    (cd "$root" && find . \( -path './.*' -o -path './build*' \) -prune -o -type f \
        \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' -o -name '*.c' \) -print) | sed 's|^\./||' | sort
}

# "LINE DELIMITER HEADER" for each include in FILE (DELIMITER is " or <), the header's path without
# leading ./ or ../ parts.
includes() {
    grep -nE '^[[:space:]]*#[[:space:]]*include' "$root/$1" |
        sed -nE 's@^([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*(["<])(\.{1,2}/)*([^>"]*)[>"].*@\1 \2 \4@p'
}

failures=0
fail() {
    echo "$1"
    failures=$((failures + 1))
}

while IFS= read -r file; do
    case $file in squirrel/* | tests/squirrel/* | bench/squirrel/*) continue ;; esac
    while read -r line delimiter header; do
        case $header in squirrel/*) isPublic "$header" || fail "$file:$line: includes $header, behind the door" ;; esac
    done < <(includes "$file")
done < <(sources)

for door in "${public[@]}"; do
    [ -f "$root/$door" ] || { fail "$door: listed as public, but missing"; continue; }
    while read -r line delimiter header; do
        # System headers are fine; of the project's own, only the other public ones.
        if [ "$delimiter" = '"' ] || [[ $header == squirrel/* ]]; then
            isPublic "$header" || fail "$door:$line: a public header includes $header"
        fi
    done < <(includes "$door")
done

[ "$failures" -eq 0 ] || echo "$failures include(s) go behind squirrel/squirrel.h and its entry headers"
[ "$failures" -eq 0 ]
