local x, y, dx, dy, n = {}, {}, {}, {}, {}
local passes = 500
for i = 0, 1999 do
  x[i], y[i], n[i] = 0, 0, 0
  dx[i] = (i % 7) + 1
  dy[i] = (i % 11) + 1
end
for pass = 1, passes do
  for i = 0, 1999 do
    x[i] = (x[i] + dx[i]) % 10007
    y[i] = (y[i] + dy[i]) % 10009
    n[i] = n[i] + 1
  end
end
local sum, steps = 0, 0
for i = 0, 1999 do
  sum = (sum * 31 + x[i] + y[i]) % 1000003
  steps = steps + n[i]
end
print(sum)
print(steps)
