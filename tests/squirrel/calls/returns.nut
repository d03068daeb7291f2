// What a return lets go of: every register's object, however many registers the function has; the
// error traps and the extra arguments (vargv) of the returning frame, and nothing of its caller's.
// Tail calls from such frames still reuse the frame.

// An object held only in one register is freed when the function returns, wherever the register lies.
// (A weak reference read from a table slot reads as its object, or null once that is gone.)
function holdIn(slot) {
    local r0 = 0, r1 = 0, r2 = 0, r3 = 0, r4 = 0, r5 = 0, r6 = 0, r7 = 0, r8 = 0, r9 = 0, r10 = 0;
    local t = {};
    switch (slot) {
        case 0: r0 = t; break;
        case 5: r5 = t; break;
        case 7: r7 = t; break;
        case 8: r8 = t; break;
        case 10: r10 = t; break;
    }
    t = null;
    ::seen <- slot == 0 ? r0.weakref() : slot == 5 ? r5.weakref() : slot == 7 ? r7.weakref() :
              slot == 8 ? r8.weakref() : r10.weakref();
    return slot;
}
foreach (slot in [0, 5, 7, 8, 10]) {
    holdIn(slot);
    print("register " + slot + " after return: " + (::seen == null ? "freed" : "still alive") + "\n");
}

// A small function that lets go of the array it made, keeping only a weak reference to it.
function make() { return []; }
function weakOfMade() { return make().weakref(); }
local w = weakOfMade();
print("made and dropped: " + (w.ref() == null ? "freed" : "still alive") + "\n");

// Traps opened and closed, or left open by a return inside try: the caller's own trap still catches.
function usesTry() {
    try { throw "inner"; } catch (e) { }
    return "after a caught error";
}
function returnsInsideTry() {
    try { return "from inside try"; } catch (e) { return "never"; }
}
function nestedTries(n) {
    try {
        try { if (n > 0) return nestedTries(n - 1); } catch (e) { }
        return "depth " + n;
    } catch (e) { }
}
try {
    print(usesTry() + "\n");
    print(returnsInsideTry() + "\n");
    print(nestedTries(3) + "\n");
    throw "the caller's error";
} catch (e) {
    print("caught: " + e + "\n");
}

// Extra arguments go with the frame that received them.
function countExtra(...) { return vargc; }
function firstExtra(...) { return vargc > 0 ? vargv[0] : "none"; }
print("extras: " + countExtra(1, 2, 3) + " " + countExtra() + " " + firstExtra("a", "b") + " " + firstExtra() + "\n");
local extra = {};
local weakExtra = extra.weakref();
countExtra(1, extra);
extra = null;
print("an extra argument after the return: " + (weakExtra.ref() == null ? "freed" : "still alive") + "\n");

// Tail calls from a frame with extra arguments, or one that opened a trap, reuse it: no stack overflow.
function countDown(n, ...) {
    if (n == 0) return "vargc " + vargc;
    return countDown(n - 1, n, n);
}
print(countDown(200000) + "\n");
function countDownAfterTry(n) {
    try { if (n % 2) throw n; } catch (e) { }
    if (n == 0) return "done";
    return countDownAfterTry(n - 1);
}
print(countDownAfterTry(200000) + "\n");
