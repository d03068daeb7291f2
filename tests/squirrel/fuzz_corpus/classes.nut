class A { x = 1; constructor(v) { x = v; } function get() { return x; } static s = 2; }
class B extends A { function get() { return A.get() * 2; } function _add(o) { return get() + o; } }
local b = B(3);
print(b.get() + " " + (b + 1) + " " + (b instanceof A) + "\n");
foreach (k, v in A) print(k + "\n");
