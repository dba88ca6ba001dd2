10 REM fib(25) by a recursive subroutine; its locals live on explicit stacks
20 DIM SN(100), SR(100)
30 SP = 0
40 N = 25
50 GOSUB 100
60 PRINT R
70 END
100 IF N < 2 THEN R = N : RETURN
110 SP = SP + 1 : SN(SP) = N
120 N = N - 1 : GOSUB 100
130 SR(SP) = R
140 N = SN(SP) - 2 : GOSUB 100
150 R = SR(SP) + R
160 SP = SP - 1
170 RETURN
