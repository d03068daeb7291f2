-- string_ops: concatenation (with numbers converted to strings), sub, find,
-- length, tostring/tonumber, upper, reading characters, string.format.
function hash(s)
    local h = 0
    for i = 1, #s do
        h = (h * 31 + s:byte(i)) % 1000003
    end
    return h
end

local total = 0
local line = ""
local lines = 0
for i = 0, 124999 do
    local s = "item" .. i .. ":" .. string.format("%g", (i % 97) * 0.5)
    local p = string.find(s, ":", 1, true) - 1
    local name = s:sub(1, p)
    local val = s:sub(p + 2)
    local f = string.format("%s=%04d [%6.2f] %x", name, i % 10000, i * 0.25, i)
    local n = tonumber(name:sub(5))
    total = (total + p + #val + #f + n % 100 + #tostring(i)) % 1000003
    if string.find(f, "]", 1, true) ~= nil then total = total + 1 end
    line = line .. name:upper() .. ","
    if #line > 120 then
        total = (total + hash(line)) % 1000003
        line = ""
        lines = lines + 1
    end
end
io.write("string_ops total=" .. total .. " lines=" .. lines .. " tail=" .. #line .. "/" .. hash(line) .. "\n")
