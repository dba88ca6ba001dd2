S$ = ""
FOR I = 1 TO 100000
S$ = S$ + MID$(STR$(I), 2) + ","
NEXT I
PRINT LEN(S$)
PRINT INSTR(S$, "99999,")
