// An error the hook raises is the hooked code's error: a try block around that code catches it, and
// uncaught it gets the usual report, with the call stack of the hooked code.
function hook(event, source, line, name) {
    if (event == 'c' && name == "fragile")
        throw "the hook refuses " + name;
}

function fragile(n) {
    local twice = n * 2;
    return twice;
}

function caller(n) {
    return fragile(n) + 1;
}

setdebughook(hook);
try {
    caller(1);
} catch (e) {
    print("caught: " + e + "\n");
}
print("still hooked\n");
caller(3);
print("not reached\n");
