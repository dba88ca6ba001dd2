local s = ""
for i = 1, 100000 do
  s = s .. tostring(i) .. ","
end
print(#s)
print((string.find(s, "99999,", 1, true)))
