local inside, total = 0, 0
for py = 0, 119 do
  local ci = py * 0.025 - 1.5
  for px = 0, 119 do
    local cr = px * 0.025 - 2
    local zr, zi, zr2, zi2 = 0.0, 0.0, 0.0, 0.0
    local it = 0
    while it < 60 and zr2 + zi2 <= 4 do
      zi = 2 * zr * zi + ci
      zr = zr2 - zi2 + cr
      zr2 = zr * zr
      zi2 = zi * zi
      it = it + 1
    end
    total = total + it
    if it == 60 then inside = inside + 1 end
  end
end
print(inside)
print(total)
