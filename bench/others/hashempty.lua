local r = 2
local s = 0
local h = {}
for i = 1, r do
  h["a"] = string.rep("abcdefghij", 10000000)
  h["a"] = ""
  h["b"] = string.rep("0123456789", 10000000)
  s = s + #h["b"]
  h["b"] = ""
end
print(#h["a"] + #h["b"])
print(s)
