-- closures: functions capturing outer variables (upvalues), closure creation, and
-- higher-order calls (map / filter / reduce / compose).
function make_adder(n) return function(x) return x + n end end
function make_scaler(k) return function(x) return x * k % 1009 end end
function compose(f, g) return function(x) return f(g(x)) end end

function map(arr, f)
    local r = {}
    for _, v in ipairs(arr) do r[#r + 1] = f(v) end
    return r
end
function filter(arr, pred)
    local r = {}
    for _, v in ipairs(arr) do if pred(v) then r[#r + 1] = v end end
    return r
end
function reduce(arr, f, acc)
    for _, v in ipairs(arr) do acc = f(acc, v) end
    return acc
end

local data = {}
for i = 0, 199 do data[#data + 1] = i * 7 % 101 end

-- shared mutable state goes through a captured table
local counter = { calls = 0 }
local sum = function(a, b) counter.calls = counter.calls + 1; return (a + b) % 1000003 end

local total = 0
for round = 0, 9999 do
    local skip = round % 7
    local f = compose(make_adder(round), make_scaler(round % 13 + 2))
    local keep = function(v) return v % 7 ~= skip end
    local mapped = map(data, f)
    local kept = filter(mapped, keep)
    total = (total + reduce(kept, sum, round)) % 1000003
    total = (total + #kept) % 1000003
end
io.write("closures total=" .. total .. " calls=" .. counter.calls .. "\n")
