-- loop_arith: integer and float arithmetic in nested loops.
local N = 1600
local isum = 0
local fcheck = 0
local fsum = 0.0
for i = 1, N do
    local fi = i + 0.0
    local row = 0.0
    for j = 1, N do
        -- integer: + - * // % and bit operators, all values stay below 2^31
        local k = i * j + (i ~ j) - (j & 7) + (i | 3) + (j << 2) - (i >> 1)
        isum = (isum + k % 1009 + k // 7) % 1000003
        -- float: mixed int/float operands
        local fx = fi * 0.5 + j * 0.25 - (fi - j) / 8.0
        row = row + fx / (j + 1.0)
    end
    fsum = fsum + row
    fcheck = (fcheck + math.floor(row * 100.0)) % 1000003
end
io.write("loop_arith isum=" .. isum .. " fcheck=" .. fcheck .. " fsum=" .. string.format("%g", fsum) .. "\n")
