// The hook may call script functions itself, which raise no events; it is a root of the collector;
// code running as a generator or in a thread raises events too (a generator's call event comes with its
// first resume, its return event when it ends).
function label(event, name) {
    return event.tochar() + " " + (name ? name : "(anonymous)");
}

enabledebuginfo(1);
compilestring(@"function counter(limit) {
    for (local i = 0; i < limit; i++)
        yield i;
}
function worker(x) {
    local y = suspend(x + 1);
    return y * 2;
}", "lib.nut")();
enabledebuginfo(null);

setdebughook(function(event, source, line, name) {
    print(label(event, name) + " " + source + ":" + line + "\n");
});
collectgarbage();
foreach (v in counter(2))
    print("got " + v + "\n");
local t = newthread(worker);
print("suspended with " + t.call(10) + "\n");
print("woke with " + t.wakeup(5) + "\n");
setdebughook(null);
