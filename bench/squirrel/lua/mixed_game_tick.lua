-- mixed_game_tick: a game's per-tick script. 600 actors (objects in an array), 200 ticks.
-- Each tick every actor steers towards a waypoint and moves (float maths), looks up its
-- per-kind data in tables, is counted in a grid cell, may hit one other actor, gets a
-- name-plate string, and some actors are appended to the tick's status text line.
local WIDTH <const> = 800.0
local HEIGHT <const> = 600.0
local ACTORS <const> = 600
local TICKS <const> = 200

local KINDS = {
    goblin = { speed = 1.5,  dmg = 2, regen = 1, maxhp = 40,  range = 30.0 },
    orc    = { speed = 1.0,  dmg = 4, regen = 2, maxhp = 90,  range = 40.0 },
    elf    = { speed = 2.25, dmg = 3, regen = 3, maxhp = 60,  range = 90.0 },
    troll  = { speed = 0.5,  dmg = 7, regen = 5, maxhp = 150, range = 25.0 }
}
local KIND_NAMES = { "goblin", "orc", "elf", "troll" }
local WAYPOINTS = {
    { x = 100.0, y = 100.0 }, { x = 400.0, y = 80.0 },  { x = 700.0, y = 120.0 },
    { x = 120.0, y = 500.0 }, { x = 400.0, y = 300.0 }, { x = 680.0, y = 520.0 }
}

Actor = { id = 0, kind = nil, name = nil, x = 0.0, y = 0.0, vx = 0.0, vy = 0.0, hp = 0, label = "" }
Actor.__index = Actor
function Actor.new(i, k, px, py, dirx, diry)
    local self = setmetatable({}, Actor)
    self.id = i
    self.kind = k
    self.name = k .. "_" .. i
    self.x = px
    self.y = py
    self.vx = dirx
    self.vy = diry
    self.hp = 10
    return self
end
-- steer a little towards the nearest waypoint
function Actor:think(waypoints)
    local best = nil
    local bestd = 1000000000.0
    for _, wp in ipairs(waypoints) do
        local dx = wp.x - self.x
        local dy = wp.y - self.y
        local d = dx * dx + dy * dy
        if d < bestd then bestd = d; best = wp end
    end
    self.vx = self.vx + (best.x - self.x) * 0.0005
    self.vy = self.vy + (best.y - self.y) * 0.0005
    if self.vx > 2.0 then self.vx = 2.0 elseif self.vx < -2.0 then self.vx = -2.0 end
    if self.vy > 2.0 then self.vy = 2.0 elseif self.vy < -2.0 then self.vy = -2.0 end
end
function Actor:update(dt, speed)
    local step = speed * dt * 60.0
    self.x = self.x + self.vx * step
    self.y = self.y + self.vy * step
    if self.x < 0.0 then self.x = -self.x; self.vx = -self.vx
    elseif self.x > WIDTH then self.x = 2.0 * WIDTH - self.x; self.vx = -self.vx end
    if self.y < 0.0 then self.y = -self.y; self.vy = -self.vy
    elseif self.y > HEIGHT then self.y = 2.0 * HEIGHT - self.y; self.vy = -self.vy end
end

-- deterministic set-up from a 16-bit LCG
local seed = 4242
local actors = {}
for i = 0, ACTORS - 1 do
    seed = (seed * 25173 + 13849) % 65536
    local px = (seed % 8000) / 10.0
    seed = (seed * 25173 + 13849) % 65536
    local py = (seed % 6000) / 10.0
    seed = (seed * 25173 + 13849) % 65536
    local dx = (seed % 200 - 100) / 50.0
    seed = (seed * 25173 + 13849) % 65536
    local dy = (seed % 200 - 100) / 50.0
    actors[#actors + 1] = Actor.new(i, KIND_NAMES[i % 4 + 1], px, py, dx, dy)
end

local DT = 1.0 / 60.0
local cells = {}           -- 8 x 6 grid of 100x100 cells
for c = 1, 48 do cells[c] = 0 end
local hurt = { goblin = 0, orc = 0, elf = 0, troll = 0 }
local textsum = 0
local labels = 0
local line = ""
for tick = 0, TICKS - 1 do
    for c = 1, 48 do cells[c] = 0 end
    line = "tick " .. tick .. ":"
    for _, a in ipairs(actors) do
        local k = KINDS[a.kind]
        a:think(WAYPOINTS)
        a:update(DT, k.speed)
        local cx = math.floor(a.x / 100.0)
        local cy = math.floor(a.y / 100.0)
        if cx > 7 then cx = 7 end
        if cy > 5 then cy = 5 end
        local c = cy * 8 + cx + 1
        cells[c] = cells[c] + 1
        -- crowded cells hurt, otherwise regenerate
        if cells[c] > 14 then a.hp = a.hp - k.dmg; hurt[a.kind] = hurt[a.kind] + k.dmg
        else a.hp = a.hp + k.regen end
        -- attack one candidate target if it is in range
        local t = actors[(a.id * 7 + tick) % ACTORS + 1]
        local tx = t.x - a.x
        local ty = t.y - a.y
        if t ~= a and tx * tx + ty * ty < k.range * k.range then
            t.hp = t.hp - k.dmg
            hurt[t.kind] = hurt[t.kind] + k.dmg
        end
        if a.hp > k.maxhp then a.hp = k.maxhp end
        if a.hp <= 0 then a.hp = k.maxhp // 2 end
        a.label = a.name .. " " .. a.hp .. "/" .. k.maxhp     -- name plate text
        labels = (labels + #a.label) % 1000003
        if a.id % 10 == tick % 10 then
            line = line .. " " .. a.name .. "@" .. math.floor(a.x) .. "," .. math.floor(a.y) .. "/" .. a.hp
        end
    end
    textsum = (textsum * 7 + #line) % 1000003
end

local linehash = 0
for i = 1, #line do linehash = (linehash * 31 + line:byte(i)) % 1000003 end
local possum = 0
local hpsum = 0
for _, a in ipairs(actors) do
    possum = (possum + math.floor(a.x * 16.0) + math.floor(a.y * 16.0)) % 1000003
    hpsum = hpsum + a.hp
end
io.write("mixed_game_tick pos=" .. possum .. " hp=" .. hpsum .. " text=" .. textsum .. "/" .. labels
      .. " hurt=" .. hurt.goblin .. "/" .. hurt.orc .. "/" .. hurt.elf .. "/" .. hurt.troll
      .. " last=" .. #line .. "/" .. linehash .. "\n")
