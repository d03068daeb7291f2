function gen(n) { for (local i = 0; i < n; i++) yield i * i; return -1; }
local s = 0;
foreach (v in gen(5)) s += v;
local t = newthread(function(a) { local b = ::suspend(a + 1); return b * 2; });
print(s + " " + t.call(1) + " " + t.wakeup(5) + "\n");
