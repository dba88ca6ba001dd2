local r = 2
local s = 0
local v = ""
local c = {[0] = "", [1] = ""}
for i = 1, r do
  v = string.rep("abcdefghij", 10000000)
  c[0] = v
  v = ""
  c[0] = ""
  c[1] = string.rep("0123456789", 10000000)
  s = s + #c[1]
  c[1] = ""
end
print(#v + #c[0] + #c[1])
print(s)
