local n = 2000
local v = string.rep("abcdefghij", 100000)
local x = v .. "a"
local y = v .. "b"
local e, l = 0, 0
for i = 1, n do
  if v .. "a" == x then e = e + 1 end
  if v .. "a" < y then l = l + 1 end
end
print(e)
print(l)
