local flag = {}
for i = 0, 500000 do flag[i] = 0 end
for i = 2, 707 do
  if flag[i] == 0 then
    for j = i * i, 500000, i do flag[j] = 1 end
  end
end
local n, last = 0, 0
for i = 2, 500000 do
  if flag[i] == 0 then
    n = n + 1
    last = i
  end
end
print(n)
print(last)
