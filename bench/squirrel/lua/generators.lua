-- generators: coroutines (yield), resume, iteration over coroutines,
-- coroutines consuming other coroutines, status.
local yield = coroutine.yield

function range(n)
    for i = 0, n - 1 do yield(i) end
    return nil
end

function squares_of_odd(n)
    for v in coroutine.wrap(range), n do
        if v % 2 == 1 then yield(v * v % 10007) end
    end
    return nil
end

function fibgen()
    local a, b = 0, 1
    while true do
        yield(a)
        local t = (a + b) % 1000003
        a = b
        b = t
    end
end

local total = 0
local dead = 0
for round = 0, 3999 do
    local i = 0
    for v in coroutine.wrap(range), 300 do
        total = (total + i + v) % 1000003
        i = i + 1
    end

    for v in coroutine.wrap(squares_of_odd), 300 do total = (total + v) % 1000003 end

    local g = coroutine.wrap(fibgen)
    for _ = 0, 299 do total = (total + g()) % 1000003 end

    local r = coroutine.create(range)
    local _, x = coroutine.resume(r, 50)
    while x ~= nil do
        total = (total + x) % 1000003
        _, x = coroutine.resume(r)
    end
    if coroutine.status(r) == "dead" then dead = dead + 1 end
end
io.write("generators total=" .. total .. " dead=" .. dead .. "\n")
