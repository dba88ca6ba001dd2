local a = {}
a[0] = -1
local x = 1
for i = 1, 3000 do
  x = (x * 137 + 187) % 65536
  a[i] = x
end
for i = 2, 3000 do
  local k = a[i]
  local j = i - 1
  while a[j] > k do
    a[j + 1] = a[j]
    j = j - 1
  end
  a[j + 1] = k
end
local bad, chk = 0, 0
for i = 1, 3000 do
  if a[i - 1] > a[i] then bad = bad + 1 end
  chk = (chk * 31 + a[i]) % 1000003
end
print(bad)
print(chk)
