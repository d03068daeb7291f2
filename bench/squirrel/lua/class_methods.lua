-- class_methods: objects of metatable classes, constructors, method calls, field reads and
-- writes, inheritance with calls to overridden base methods (Base.method(self)).
Entity = { x = 0, y = 0, hp = 0 }
Entity.__index = Entity
function Entity.new(cls, px, py, php)
    local o = setmetatable({}, cls)
    o:init(px, py, php)
    return o
end
function Entity:init(px, py, php) self.x = px; self.y = py; self.hp = php end
function Entity:move(dx, dy)
    self.x = self.x + dx
    self.y = self.y + dy
    if self.x > 1000 then self.x = self.x - 2000 end
    if self.y < -1000 then self.y = self.y + 2000 end
end
function Entity:damage(n)
    self.hp = self.hp - n
    if self.hp < 0 then self.hp = 0 end
    return self.hp
end
function Entity:heal(n) self.hp = self.hp + n end
function Entity:score() return self.x + self.y + self.hp end

Monster = setmetatable({ level = 1 }, Entity)
Monster.__index = Monster
function Monster:init(px, py, lvl)
    Entity.init(self, px, py, 50 + lvl)
    self.level = lvl
end
function Monster:damage(n) return Entity.damage(self, n // 2 + 1) end
function Monster:score() return Entity.score(self) * 2 + self.level end

Boss = setmetatable({ rage = 0 }, Monster)
Boss.__index = Boss
function Boss:damage(n)
    self.rage = self.rage + 1
    return Monster.damage(self, n)
end
function Boss:score() return Monster.score(self) + self.rage end

local objs = {}
for i = 0, 99 do
    if i % 10 == 0 then objs[#objs + 1] = Entity.new(Boss, i, -i, 5)
    elseif i % 3 == 0 then objs[#objs + 1] = Entity.new(Monster, i, i * 2, i % 7)
    else objs[#objs + 1] = Entity.new(Entity, i, 0, 100) end
end

local total = 0
for round = 0, 9999 do
    for _, e in ipairs(objs) do
        e:move(3, -2)
        if e:damage(round % 9) == 0 then e:heal(60) end
        total = (total + e:score() + e.x - e.y) % 1000003
    end
    -- replace one object per round: constructor chains run continuously
    local k = round % 100
    objs[k + 1] = (k % 10 == 0) and Entity.new(Boss, round, k, 3) or Entity.new(Monster, k, round % 50, round % 5)
end
local hpsum = 0
for _, e in ipairs(objs) do hpsum = hpsum + e.hp end
io.write("class_methods total=" .. total .. " hpsum=" .. hpsum .. "\n")
