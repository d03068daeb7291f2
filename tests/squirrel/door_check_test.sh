#!/bin/bash
# door_check.sh on a small tree of its own: each way through the door is reported, once, and a tree
# that keeps to the door passes.
set -u
check=$(dirname "$(realpath "$0")")/door_check.sh
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

put() {
    mkdir -p "$(dirname "$tree/$1")"
    printf '%s\n' "${@:2}" >"$tree/$1"
}
put squirrel/squirrel.h '#pragma once' '#include <cstdint>' '#include <sys/types.h>'
put squirrel/libs/aux_library.h '#include "squirrel/squirrel.h"'
put squirrel/libs/standard_libraries.h '#include "squirrel/squirrel.h"'
put squirrel/vm.h '#include "squirrel/squirrel.h"'
put script/host.cpp '#include "squirrel/squirrel.h"' '#include "squirrel/libs/standard_libraries.h"'
put tests/squirrel/inside_test.cpp '#include "squirrel/vm.h"'
put bench/squirrel/inside_bench.cpp '#include "squirrel/vm.h"'
put build/generated.cpp '#include "squirrel/vm.h"'

failed=0
expect() {  # expect DESCRIPTION STATUS OUTPUT
    local output status
    output=$("$check" "$tree")
    status=$?
    if [ "$status" -ne "$2" ] || [ "$output" != "$3" ]; then
        echo "FAIL: $1: status $status, output:"
        echo "$output"
        failed=1
    fi
}

expect "a tree that keeps to the door" 0 ""

put script/host.cpp '#include "squirrel/squirrel.h"' '  #  include <squirrel/vm.h>'
put app/relative.cpp '#include "../squirrel/libs/io_library.h"'
put squirrel/libs/aux_library.h '#include "squirrel/squirrel.h"' '#include "squirrel/objects.h"'
put squirrel/squirrel.h '#pragma once' '#include "platform/game_files.h"'
expect "a tree with a way through the door" 1 "app/relative.cpp:1: includes squirrel/libs/io_library.h, behind the door
script/host.cpp:2: includes squirrel/vm.h, behind the door
squirrel/squirrel.h:2: a public header includes platform/game_files.h
squirrel/libs/aux_library.h:2: a public header includes squirrel/objects.h
4 include(s) go behind squirrel/squirrel.h and its entry headers"

exit $failed
