local n = 100000
local c = {}
c[1] = string.rep("abcdefghij", 5000000)
local p, s, l = 0, 0, 0
for i = 1, n do
  p = (p + 99991) % 49999000
  l = #c[1]
  local w = string.sub(c[1], p + 1, p + 1)
  s = s + string.byte(w) - 96 + string.find(c[1], "j", p + 1, true) - p - 1
end
print(l)
print(s)
