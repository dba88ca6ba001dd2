// Procedure calls: the statement-level call of a PROC, the entry into the
// program's error handler, the calls that run a procedure, method or SUBPROC
// from inside an expression in a nested executor activation, and the frame
// push and undo that all of them and GOSUB, RETURN and ENDPROC share.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "core/activation.h"
#include "core/call_frames.h"
#include "core/reused_blocks.h"
#include "core/stack_room.h"
#include "core/values.h"

struct TPreparedOperand;

// Set while the ERRORPROC runs; no further error-handler entry happens then.
extern bool ErrorProcRunning;

// The head line of the program's ERRORPROC, found when the program is
// loaded; 0 when it has none.
extern int32_t ErrorProcLine;

// Number of arguments of the current procedure call (%PCOUNT, %PARCOUNT).
extern int32_t ParamCount;

// The line of "PROC name" (ASCII case ignored, nothing after the name), or 0.
int32_t FindStartProcedure(const std::string& name);

// Statement-level call: finds the line "PROC " StatementKeyword, pushes a
// kind-0 frame, evaluates up to 15 arguments from StatementArgs into the
// activation's parameter block and leaves CurrentLine at the head line, so the
// executor's next step runs the first statement of the body. Sets
// StatementHandled; false (and nothing changed) when there is no such PROC.
// At MaxCallDepth it is error 114 and no call (handled, true).
bool CallProc(TInterpretState& state);

// Enters the program's ERRORPROC after a statement that left an error
// pending (ONERROR on): pushes a kind-2 frame and moves CurrentLine to the
// head. Without an ERRORPROC: error 144 at error level 0.
void EnterErrorProc(TInterpretState& state);

// Runs the procedure whose head is at headLine as a function in a nested
// activation; for headLine -1 the method `name` (the called name, such as
// "P#.DRAW" or ".DRAW"). Arguments from StatementArgs, or from the prepared
// call when one is given; value in EvalResult.
void CallUserFunction(const TParStack& callerParams, int32_t headLine,
                      const std::string& name = std::string(),
                      const TPreparedOperand* prepared = nullptr);
// The same for the list items of StatementArgs from the first on, with
// LastItemFlag already set for that text (compiled code, whose coded text
// says no arguments by being empty): no WITH prefix, a structure is error
// 200.
int ReadArgumentItems(const TParStack& callerParams, TParStack& slots);

// Runs the method whose head is at headLine for the object objectName (the
// constructor of a new object) in a nested activation: WithPrefix and
// MethodObject name the object while it runs; arguments from StatementArgs
// as a procedure call takes them, with their full 64-bit values (an embedded
// structure among them is taken without error).
void CallObjectMethod(const TParStack& callerParams, int32_t headLine, const std::string& objectName);

// Runs the procedure whose head is at headLine in a nested activation with a
// copy of block as its parameters and paramCount as %PCOUNT (native
// callbacks, the SUBCLASSPROC); the RETURN value is left in EvalResult.
void CallInterpretedProc(const TParStack& block, int32_t paramCount, int32_t headLine);

// Runs the program's "SUBPROC name" in a nested activation with the
// arguments left in StatementArgs; false when the program has none.
bool CallSubProc(const TParStack& callerParams, const std::string& name);

// The arguments of a call: up to 15 list items off StatementArgs, evaluated
// with the caller's parameter block into `slots`; returns their count.
// Items after the fifteenth are neither evaluated nor reported. withPrefix,
// when not empty, completes an argument that begins with "." (a member of
// the caller's WITH object). An embedded structure given as an argument is
// error 200, unless reportStructureValues is false (a constructor's arguments).
// A prepared call (one whose arguments were all prepared) gives its
// arguments in place of StatementArgs, with the same outcome.
int ReadCallArguments(const TParStack& callerParams, TParStack& slots,
                      const std::string& withPrefix, bool reportStructureValues = true,
                      const TPreparedOperand* prepared = nullptr);

// Copies the evaluated value v into slot i of a parameter block, as calls
// hand their arguments over (the area size and structure only for a memory
// area, object or structure).
void StoreArgumentSlot(TParStack& slots, int i, const TRPar& v);
// Stores EvalResult, which nothing reads afterwards, into slot i the same
// way; a number whose texts wait (EvalParamLeavingTexts) is stored without
// them, to be written when something reads them. A long variable's text
// that EvalResult holds shared (core/value_text.h) is shared into the slot,
// a long text is moved into it, not copied; EvalResult keeps its text.
void StoreArgumentResult(TParStack& slots, int i);
// Moves the arguments 1 to count, evaluated into slots, into the running
// activation's parameter block once all of them are evaluated (the area
// size and structure only for a memory area, object or structure; a number
// whose texts wait goes on waiting).
void HandOverArguments(TParStack& params, TParStack& slots, int count);

// A parameter block for the arguments of a call, from a pool of reused
// blocks: every slot empty, the texts' storage of earlier calls kept.
class TArgumentSlots {
 public:
  TArgumentSlots();
  TParStack& operator*() { return *block_; }

 private:
  TReusedBlock<TParStack> block_;
};

// Runs a nested activation of the executor on state from startLine, when
// there is an executor, or of `run` when given (the runtime's procedure
// body), and hands the value it ended with to the caller whole, as RETURN
// hands its value back: a function that ends without RETURN gives what its
// last evaluation left, also when a store or PRINT # left the result record
// holding a share of a text. Every function, method and SUBPROC call of
// both executors ends here.
void RunNestedActivation(TInterpretState& state, int32_t startLine,
                         void (*run)(TInterpretState& state, int32_t startLine) = nullptr);

// The deepest nesting of call frames (procedure calls, GOSUB, nested
// activations): far beyond any real program, and low enough that a program
// calling itself without end stops before it uses up the memory.
constexpr int32_t MaxCallDepth = 100000;

// Raises error 114 (nesting too deep) and answers true.
bool RaiseNestingTooDeep();

// Error 114 instead of a call frame beyond MaxCallDepth: true when refused.
inline bool RefuseDeepCall() { return CallDepth >= MaxCallDepth && RaiseNestingTooDeep(); }

// Pushes a frame of the given kind that records the current line, the
// variable and array marks and the IF, SELECT and loop depths.
inline TProc& PushProcFrame(int32_t kind) { return PushCallFrame(kind); }

// Undoes the current frame as RETURN does: CurrentLine back to its return
// line, its variables and arrays freed, the IF, SELECT and loop depths
// restored (the loop depth only when restoreLoops), CallDepth lowered.
// Returns the undone frame's kind.
int32_t UndoProcFrame(bool restoreLoops);

// Whether the program line is the head `head` ("PROC ", "SUBPROC ", in upper
// case; ASCII case ignored in the line) of `name`: the rest of the line,
// upper-cased (ASCII) and trimmed, equals name.
bool IsHeadLineOf(const std::string& line, std::string_view head, const std::string& name);

// Error 114 instead of a nested activation beyond MaxCallDepth or that the
// native stack could not hold: true when refused.
inline bool RefuseDeepNesting() {
  return (CallDepth >= MaxCallDepth || NativeStackNearlyFull()) && RaiseNestingTooDeep();
}
