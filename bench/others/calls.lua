local function order(a, b)
  if a == b then return a end
  if a < b then return a .. b end
  return b .. "-" .. a
end
local n, total = 0, 0
for i = 1, 60000 do
  local r = order(string.char(65 + i % 26), "M")
  if string.sub(r, 1, 1) == "M" then n = n + 1 end
  total = total + #r
end
print(n)
print(total)
