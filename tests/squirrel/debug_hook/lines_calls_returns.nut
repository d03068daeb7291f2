// With debug information on, the hook sees every new source line ('l'), and every call ('c') and
// return ('r') of a script function, in order; natives such as print() raise no events. Loops
// see their header line again at each test or step.
function hook(event, source, line, name) {
    ::print(event.tochar() + " " + source + ":" + line + " " + (name ? name : "(anonymous)") + "\n");
}

enabledebuginfo(1);
local program = compilestring(@"function twice(x) {
    return x * 2;
}
local a = twice(3);
local b = (function(v) { return v + 1; })(a);
for (local i = 0; i < 2; i++)
    a += i;
foreach (v in [4, 5])
    a += v;
print(a + b + ""\n"");", "traced.nut");
enabledebuginfo(null);
setdebughook(hook);
program();
setdebughook(null);
print("done\n");
