// The loader's check of the line targets that the compiler resolved: the
// executor stores them in CurrentLine without a look at the line they name.
#pragma once

// Whether every line target of the loaded program names a line of the
// program, and every block statement's target lies after it at a partner of
// the right kind (the closing ENDPROC of a procedure head, the ELSEIF, ELSE
// or ENDIF after an IF, ...), and every procedure call names a PROC head. A
// file that fails is damaged: a target that points back or elsewhere would
// make the executor run the same lines for ever.
bool LineTargetsValid();
