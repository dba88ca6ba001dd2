// What the jump and return statements of both executors share: GOTO and
// GOSUB with their label argument, RETURN and ENDPROC with RETURN's value and
// the undo of the frame, and the immediate end of the process.
#pragma once
#include <cstdint>
#include <string>

#include "core/values.h"

struct TInterpretState;

// Ends the process at once with the exit code; the numbered files are
// flushed and closed first so nothing written is lost, the rest of the
// normal end is left out.
[[noreturn]] void EndProcessNow(int32_t exitCode);

// The label named by the statement's argument: its text, upper-cased, with a
// colon.
std::string ReadJumpLabel(const TParStack& params);

// GOTO and GOSUB as both executors run them; `jump` is the executor's own
// search for the label line, which moves CurrentLine there or raises error
// 113 and answers false. GOSUB pushes a frame first (error 114 when calls are
// nested too deep) and takes it back when the label is missing.
using TLabelJump = bool (*)(const std::string& label);
void RunGoto(TInterpretState& state, TLabelJump jump);
void RunGosub(TInterpretState& state, TLabelJump jump);

// Evaluates RETURN's argument and puts the value into slot 0 of the
// activation's parameters, as it is handed back to the caller: a whole array
// of the frame being undone loses its name and is marked borrowed so the
// frame's clean-up keeps its elements; another frame's array and any memory
// area that has another owner go back as copies. The value stays in
// EvalResult.
void StoreReturnValue(TInterpretState& state);

// Undoes the current frame for RETURN (UndoProcFrame with its loop depth
// restored); when RETURN handed back a whole array (hasValue, and the array
// in EvalResult) its storage outlives the frame's variables. Returns the
// undone frame's kind.
int32_t UndoReturnFrame(bool hasValue);

// What the undone frame's kind asks for: kind 1 ends the nested activation,
// kind 2 (the error handler) consumes the pending error.
void FinishFrameUndo(TInterpretState& state, int32_t kind);

// RETURN and ENDPROC as both executors run them. hasValue: RETURN has a
// value to hand back; startedAtProc: the program was started at a
// procedure, so either statement met outside any frame ends the process
// (RETURN with its value); otherwise that is error 111 (RETURN) or 112
// (ENDPROC). ENDPROC with a loop left open in the procedure raises error 109
// first. `finish` is the executor's end of the frame undo (FinishFrameUndo
// or its form for compiled code).
using TFrameFinish = void (*)(TInterpretState& state, int32_t kind);
void RunReturn(TInterpretState& state, bool hasValue, bool startedAtProc, TFrameFinish finish);
void RunEndProc(TInterpretState& state, bool startedAtProc, TFrameFinish finish);
