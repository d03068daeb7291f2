// Calls of a function held in a local: the function is the one the local held before the arguments
// were evaluated, whatever the arguments assign; natives, classes, generators and values that cannot
// be called behave as through any other expression.
function first(x) { return "first " + x; }
function second(x) { return "second " + x; }

local f = first;
print(f((f = second) ? 1 : 0) + "\n");
print(f(2) + "\n");
f = first;
print(f([1, 2, (f = second)].len()) + "\n");
print(f(3) + "\n");

local g = first;
local h = function(x):(g) { return g(x) + " via h"; };
print(h(4) + "\n");

function tail(k, x) { return k(x); }
print(tail(first, 5) + "\n");

local p = print;
p("native through a local\n");

class Point {
    x = 0;
    constructor(v) { x = v; }
}
local P = Point;
print("class through a local: " + P(6).x + "\n");

function countTo(n) { for (local i = 1; i <= n; i++) yield i; }
local gen = countTo;
local sum = 0;
foreach (v in gen(4)) sum += v;
print("generator through a local: " + sum + "\n");

local env = { tag = "env" };
local showTag = function() { return this.tag; };
function callWith(e, fn) { return fn.call(e); }
print("this: " + callWith(env, showTag) + "\n");

local n = 7;
try {
    n(1);
} catch (e) {
    print("caught: " + e + "\n");
}
