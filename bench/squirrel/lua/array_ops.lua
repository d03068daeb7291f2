-- array_ops: append/pop/top, indexing, length, sort (default and with a
-- compare function), reverse, slice, iteration over arrays.
function desc(a, b)
    return a > b
end

function reverse(a)
    local i, j = 1, #a
    while i < j do
        a[i], a[j] = a[j], a[i]
        i = i + 1
        j = j - 1
    end
end

local seed = 12345          -- 16-bit LCG, deterministic
local total = 0
for round = 0, 1199 do
    local a = {}
    for i = 0, 399 do
        seed = (seed * 25173 + 13849) % 65536
        a[#a + 1] = seed % 10000
    end
    table.sort(a)
    total = (total + a[1] + a[201] + a[#a]) % 1000003

    for i, v in ipairs(a) do
        if (i - 1) % 16 == 0 then total = (total + v) % 1000003 end
    end

    for i = 1, #a do
        a[i] = a[i] // 2 + (i - 1)
    end

    local b = table.move(a, 101, 300, 1, {})
    table.sort(b, desc)
    reverse(b)
    for i, v in ipairs(b) do
        if (i - 1) % 4 == 0 then total = (total + v * i) % 1000003 end
    end

    while #a > 50 do total = (total + table.remove(a)) % 1000003 end
    for i = 0, 99 do a[#a + 1] = i * round % 977 end
    total = (total + #a + a[#a]) % 1000003
end
io.write("array_ops total=" .. total .. " seed=" .. seed .. "\n")
