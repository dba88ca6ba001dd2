local n = 125
local t = string.rep("abcdefghij", 1000000)
local c = {}
for i = 0, n - 1 do
  c[i] = t
end
c[0] = c[0] .. "k"
c[n - 1] = string.sub(c[n - 1], 1, 5)
local total = 0
for i = 0, n - 1 do
  total = total + #c[i]
end
print(total)
print(string.byte(c[0], 10000001))
