# Checks for the tests that run a program from a shell script; source it, call `check`, and end the
# script with `checks_passed`.
failures=0

# check NAME CONDITION...: runs the condition and prints "ok   NAME" or "FAIL NAME"; false on a failure.
check() {
    local name=$1
    shift
    if "$@"; then
        echo "ok   $name"
    else
        echo "FAIL $name"
        failures=$((failures + 1))
        return 1
    fi
}

checks_passed() {
    [ $failures -eq 0 ]
}
