// The handlers that read their arguments only through the argument readers,
// and whether a prepared call reads its arguments by place.
#include "core/arguments_by_place.h"

#include <algorithm>
#include <iterator>

#include "core/codes/handlers.h"
#include "core/expr/form.h"

namespace {

// Each of these reads its arguments with the readers of core/function_args.h
// or EvalParam alone and looks at no argument text itself. A handler added
// here must stay so: one that reads StatementArgs would find the caller's.
constexpr TFunctionHandler ByPlaceHandlers[] = {
    // Texts.
    FnLen, FnTrim, FnOrd, FnChr, FnSpace, FnMkStr, FnLeft, FnRight, FnMid, FnSubStr, FnUpper,
    FnLower, FnInstr, FnIns, FnDel, FnTranslate,
    // Numbers as texts and texts as numbers.
    FnStr, FnVal, FnBin, FnOct, FnHex, FnInt, FnRound,
    // Arithmetic.
    FnSin, FnCos, FnArcTan, FnExp, FnSqr, FnTan, FnCot, FnSqrt, FnLn, FnLg, FnAbs, FnNearly,
    FnBetween, FnRange,
    // Bits and number forms.
    FnNot, FnXor, FnSetBit, FnTestBit, FnHiWord, FnLoWord, FnMakeLong, FnSingle, FnDouble};

}  // namespace

bool ReadsArgumentsByPlace(TFunctionHandler handler) {
  return std::find(std::begin(ByPlaceHandlers), std::end(ByPlaceHandlers), handler) !=
         std::end(ByPlaceHandlers);
}

bool CallReadsByPlace(const TPreparedOperand& call, TFunctionHandler handler) {
  if (call.ArgumentsByPlace < 0) {
    call.ArgumentsByPlace = call.ArgumentsPrepared && call.Text == call.ArgumentList &&
                            ReadsArgumentsByPlace(handler);
  }
  return call.ArgumentsByPlace > 0;
}
