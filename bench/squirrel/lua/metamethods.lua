-- metamethods: __add/__sub/__mul on objects (vector maths) and __index/__newindex
-- for properties that are not fields.
Vec2 = {}
Vec2.__index = Vec2
function Vec2.new(ax, ay) return setmetatable({ x = ax, y = ay }, Vec2) end
function Vec2.__add(a, o) return Vec2.new(a.x + o.x, a.y + o.y) end
function Vec2.__sub(a, o) return Vec2.new(a.x - o.x, a.y - o.y) end
function Vec2.__mul(a, s) return Vec2.new(a.x * s, a.y * s) end

-- Unknown field names are routed through __index/__newindex into a table.
Props = {}
function Props.new() return setmetatable({ data = {} }, Props) end
function Props.__index(o, k) return o.data[k] end
function Props.__newindex(o, k, v) o.data[k] = v end

-- a float's integer part, towards zero
local function trunc(f)
    if f < 0 then return math.ceil(f) end
    return math.floor(f)
end

local pos = Vec2.new(0.0, 0.0)
local vel = Vec2.new(1.5, 8.0)
local gravity = Vec2.new(0.0, -0.25)
local p = Props.new()
p.hp = 100
p.ammo = 30
p.score = 0
local total = 0
for i = 0, 199999 do
    vel = vel + gravity
    pos = pos + vel * 0.125
    if pos.y < 0.0 then pos = Vec2.new(pos.x, 0.0); vel = Vec2.new(vel.x, 8.0 + i % 5) end
    if pos.x > 256.0 then pos = pos - Vec2.new(512.0, 0.0) end
    p.score = (p.score + trunc(pos.x) + p.ammo) % 1000003
    p.ammo = (p.ammo + p.hp) % 97
    p.hp = p.hp - 1
    if p.hp < 0 then p.hp = 100 end
    total = (total + p.score + p.hp) % 1000003
end
io.write("metamethods total=" .. total .. " score=" .. p.score
      .. " pos=" .. string.format("%g", pos.x) .. "," .. string.format("%g", pos.y) .. "\n")
