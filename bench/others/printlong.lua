local r = 2
local s = 0
local v = string.rep("abcdefghij", 5000000)
for i = 1, r do
  local f = io.open("printlong.txt", "wb")
  f:write(v, "\r\n")
  f:close()
  local g = io.open("printlong.txt", "rb")
  s = s + g:seek("end")
  g:close()
end
os.remove("printlong.txt")
print(s)
