local n = 2000
local v = string.rep("abcdefghij", 100000)
local x = v .. ""
local y = string.rep("abcdefghij", 99999) .. "abcdefghik"
local e, l = 0, 0
for i = 1, n do
  if v == x then e = e + 1 end
  if v < y then l = l + 1 end
end
print(e)
print(l)
