#!/usr/bin/env bash
# The playhost program as a player or a script starts it: exit codes, the files it deletes, the
# single-instance refusal, the game folder when none is named, screenshots, and a real window with
# the real display under Xvfb.
set -u
playhost=$(realpath "$1")
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$work"' EXIT
source "$(dirname "$0")/../support/checks.sh"
# A game whose one scene runs until the run's ticks are up.
scene_game() {
    mkdir -p "$1/script"
    printf 'function onLoad() {}\nfunction onProc() {}\nfunction onDraw() {}\nfunction onUnload() {}\n' \
        >"$1/script/init.nut"
}
game_with_temp_files() {
    scene_game "$1"
    mkdir -p "$1/wave" "$1/midi"
    touch "$1/wave/temp.wav" "$1/midi/temp.mid"
}

# A game runs its ticks and ends, deleting the temporary sound files.
game_with_temp_files "$work/game"
"$playhost" --headless --virtual-clock --ticks 40 "$work/game" 2>"$work/err"
check "ticks end the run with exit code 0" test $? -eq 0
check "wave\\temp.wav deleted" test ! -e "$work/game/wave/temp.wav"
check "midi\\temp.mid deleted" test ! -e "$work/game/midi/temp.mid"

# A folder without a first scene says so and ends, writing no log.
mkdir -p "$work/empty"
"$playhost" --headless --virtual-clock --ticks 5 "$work/empty" 2>"$work/err"
check "no first scene ends with exit code 0" test $? -eq 0
check "no first scene is explained" grep -qxF "message box: onLoad: cannot open the file" "$work/err"
check "no first scene writes no log" test -z "$(ls "$work/empty")"

# A second copy is refused while the first runs, and touches nothing.
scene_game "$work/first"
"$playhost" --headless --ticks 200 "$work/first" &
first=$!
sleep 1
game_with_temp_files "$work/second"
"$playhost" --headless --virtual-clock --ticks 40 "$work/second" 2>"$work/err"
code=$?
check "second copy exits with 0" test $code -eq 0
check "second copy says why" grep -qxF "message box: 多重起動エラー: すでにプログラムは起動しています。" "$work/err"
check "second copy touches no file" test -e "$work/second/wave/temp.wav"
kill $first 2>/dev/null
wait $first 2>/dev/null

# With no folder named, the game is the program's own folder, wherever it is started from.
game_with_temp_files "$work/beside"
cp "$playhost" "$work/beside/playhost"
(cd / && "$work/beside/playhost" --headless --virtual-clock --ticks 5)
check "runs in its own folder" test ! -e "$work/beside/wave/temp.wav"

# Mistakes on the command line are explained.
"$playhost" --ticks 2>"$work/err"
check "missing value is an error" test $? -eq 2
check "missing value is explained" grep -q -- "--ticks needs a value" "$work/err"
"$playhost" --headless --screenshot 0 "$work/game" 2>"$work/err"
check "malformed screenshot is explained" grep -q -- "--screenshot needs TICK:FILE.png" "$work/err"

# Scripted keys reach the scripts; Escape ends the game without the scene's onUnload.
mkdir -p "$work/keys/script"
printf 'function onLoad() {}\nfunction onProc() { if (getInputButton(1)) print("button 1"); }\n%s\n%s\n' \
    'function onDraw() {}' 'function onUnload() { print("onUnload"); }' >"$work/keys/script/init.nut"
printf '100 key-down x\n300 key-up x\n600 key-down escape\n' >"$work/keys.txt"
"$playhost" --headless --virtual-clock --ticks 200 --input "$work/keys.txt" "$work/keys" 2>"$work/err"
check "Escape ends the game with exit code 0" test $? -eq 0
check "the key's button reaches the script" grep -q "button 1" "$work"/keys/*.log
check "Escape skips onUnload" test -z "$(grep onUnload "$work"/keys/*.log)"
printf '100 key-down x\n200 key-down shift\n' >"$work/bad.txt"
"$playhost" --headless --input "$work/bad.txt" "$work/keys" 2>"$work/err"
check "malformed input file is an error" test $? -eq 2
check "malformed input file names the line" grep -q "line 2: unknown key 'shift'" "$work/err"

# Screenshots land where they are named from the starting folder, not in the game folder.
(cd "$work" && "$playhost" --headless --virtual-clock --ticks 3 --screenshot 0:load.png --screenshot 3:later.png \
    --screenshot 9:never.png "$work/game" 2>"$work/err")
check "loading screen saved" test -s "$work/load.png"
check "later frame saved" test -s "$work/later.png"
check "screenshot after the last tick is named" grep -q "after tick 9; $work/never.png not written" "$work/err"

# A real window under Xvfb, when the machine has it.
if command -v xvfb-run >/dev/null; then
    scene_game "$work/windowed"
    # The X and GL drivers keep memory past exit in modules they have unloaded: no leak report
    # of a sanitizer build could name them.
    LSAN_OPTIONS=detect_leaks=0 timeout 60 xvfb-run -a "$playhost" --ticks 10 "$work/windowed" 2>"$work/err"
    check "windowed run under Xvfb ends with 0" test $? -eq 0 || cat "$work/err"
else
    echo "skip windowed run: xvfb-run is not installed"
fi

checks_passed
