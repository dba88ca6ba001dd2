local n = 200000
local t = string.rep("abcdefghij", n)
for i = 1, 500 do
  t = t .. "x"
end
local u
for i = 1, 50 do
  u = t
end
u = u .. "y"
print(#u)
print((string.find(t, "jx", 1, true)))
