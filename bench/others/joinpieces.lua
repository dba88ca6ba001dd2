local n = 2000
local v = string.rep("abcdefghij", 100000)
local u = string.rep("klmnopqrst", 100000)
local t = string.rep("uvwxyzabcd", 100000)
local e = {v}
local h = {k = u}
local vu = v .. u
local lv = "a" .. v
local eh = v .. u .. "z"
local ta = t .. "a"
local a, b, c, d = 0, 0, 0, 0
for i = 1, n do
  if v .. u == vu then a = a + 1 end
  if "a" .. v == lv then b = b + 1 end
  if e[1] .. h["k"] .. "z" == eh then c = c + 1 end
  if t .. "a" == ta then d = d + 1 end
end
print(a)
print(b)
print(c)
print(d)
