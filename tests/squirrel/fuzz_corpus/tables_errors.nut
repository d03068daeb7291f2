local t = { a = 1, [2] = "two", function f(x = 3, ...) { return x + vargc; } };
t.b <- [1, 2.5, "s", null, true];
delete t.a;
try { t.nothere; } catch (e) { print(e + "\n"); }
local d = delegate { _get = function(k) { return k; } } : {};
print(d.zz + t.f() + t.b.len() + "\n");
switch (t.b[0]) { case 1: print("one"); break; default: print("other"); }
const K = 5; enum E { A, B = 10 }
print((K + E.B) + "\n");
local w = t.weakref(); t = null; print(w.ref() + "\n");
collectgarbage();
