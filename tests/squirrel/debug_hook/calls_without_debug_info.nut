// Without debug information the hook sees only calls and returns, with the line where the callee's
// code starts and the line of the returning statement. setdebughook(null) removes it; anything but a
// function or null is refused.
function hook(event, source, line, name) {
    ::print(event.tochar() + " " + source + ":" + line + " " + (name ? name : "(anonymous)") + "\n");
}

function sign(x) {
    if (x < 0)
        return -1;
    return 1;
}

function sum(list) {
    local total = 0;
    foreach (v in list)
        total += sign(v);
    return total;
}

setdebughook(hook);
local s = sum([3, -2, 5]);
setdebughook(null);
print(s + " " + sign(-7) + "\n");
try {
    setdebughook(42);
} catch (e) {
    print(e + "\n");
}
print((function() { return "no events"; })() + "\n");
