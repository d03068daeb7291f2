#!/bin/bash
# Runs the Squirrel conformance corpus with our `sq`: every NAME.nut is run in a scratch copy of the
# corpus folder by its bare file name, and its standard output (plus standard error and exit code
# when NAME.stderr / NAME.exitcode exist) is compared byte for byte with the recorded files. Every
# test must pass.
# Usage: run_corpus.sh SQ CORPUS_DIR SCRATCH_DIR
set -u
sq=$1
corpus=$2
scratch=$3
if [ ! -d "$corpus" ]; then
    echo "SKIP: the Squirrel corpus ($corpus) is not present"
    exit 77
fi
rm -rf "$scratch"
mkdir -p "$scratch"
cp "$corpus"/* "$scratch"/
cd "$scratch" || exit 1

passed=0
failed=0
for script in *.nut; do
    name=${script%.nut}
    timeout 60 "$sq" "$script" >"$name.out" 2>"$name.err" </dev/null
    status=$?
    expectedStatus=0
    [ -f "$name.exitcode" ] && expectedStatus=$(cat "$name.exitcode")
    ok=1
    cmp -s "$name.out" "$name.expected" || ok=0
    if [ -f "$name.stderr" ]; then cmp -s "$name.err" "$name.stderr" || ok=0; fi
    [ "$status" -eq "$expectedStatus" ] || ok=0
    if [ $ok -eq 1 ]; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAIL $name (exit $status, expected $expectedStatus)"
        diff "$name.out" "$name.expected" | head -20
    fi
done
echo "$passed passed, $failed failed"
[ $failed -eq 0 ]
