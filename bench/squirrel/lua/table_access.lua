-- table_access: table slot get/set with string keys, new slots, delete, membership.
-- A table has no slot count in Lua: len() counts the slots as a script would.
local function len(t)
    local n = 0
    for _ in pairs(t) do n = n + 1 end
    return n
end

local keys = {}
for i = 0, 39 do keys[#keys + 1] = "key" .. i end

local stats = { hp = 100, mp = 50, gold = 0, xp = 0, level = 1 }
local t = {}
local total = 0
for round = 0, 79999 do
    -- create slots
    for i, k in ipairs(keys) do t[k] = i - 1 + round end
    -- read them back
    for _, k in ipairs(keys) do total = total + t[k] end
    -- overwrite every other slot
    for i = 1, 40, 2 do t[keys[i]] = t[keys[i]] * 3 % 1000 end
    -- fixed-name fields, as game scripts do
    stats.gold = stats.gold + 3
    stats.xp = stats.xp + stats.hp % 7
    stats.hp = (stats.hp + stats.level) % 250
    if stats.xp > 1000 then stats.xp = stats.xp - 1000; stats.level = stats.level + 1 end
    -- membership tests and deletion
    for i = 1, 40, 3 do
        local k = keys[i]
        if t[k] ~= nil then total = total + t[k]; t[k] = nil end
    end
    if t["key1"] ~= nil then total = total + 1000 end
    total = (total + len(t)) % 1000003
    for _, k in ipairs(keys) do if t[k] ~= nil then t[k] = nil end end
end
io.write("table_access total=" .. total .. " gold=" .. stats.gold .. " xp=" .. stats.xp
      .. " level=" .. stats.level .. " hp=" .. stats.hp .. " len=" .. len(t) .. "\n")
