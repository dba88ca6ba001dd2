// Finding the variables and arrays a prepared form names before it runs,
// remembered while the tables keep their shape.
#include "core/arrays.h"
#include "core/call_frames.h"
#include "core/expr/engine.h"
#include "core/expr/form.h"
#include "core/member_access.h"
#include "core/values.h"
#include "core/variables.h"

using namespace PreparedEngine;

namespace PreparedEngine {

// Finds every variable and array the expression names, before anything is
// evaluated. False when one is not declared or not of a number type now.
bool FindNames(const TPreparedExpression& e) {
  const int32_t mark = FrameVarMark();
  const uint32_t frameShape = FrameShape();
  if (e.ResolvedFrameShape == frameShape && e.ResolvedFrameCount == VarCount - mark) {
    // Every name is the frame's own, in a frame of the same shape as when
    // they were found (a call of the same procedure at another depth): each
    // stands at the same place above the mark, of the same type.
    for (const TPreparedOperand* op : e.Names) op->Found = mark + op->FoundInFrame;
    e.ResolvedShape = VarTableShape;
    return true;
  }
  // Whether every name found is a simple variable the frame declared.
  bool inFrame = !e.AllNamesLate;
  for (const TPreparedOperand* op : e.Names) {
    // A name read where it stands when every name is: what it stands for
    // then is found by its reading.
    if (e.AllNamesLate) continue;
    if (op->LateLookup && IsMemberKind(op->Kind)) {
      if (!IsAreaMemberRefUpper(op->Text)) return false;
      inFrame = false;
      continue;
    }
    if (op->LateLookup) {
      inFrame = false;
      // Read in its type of the moment; it must be declared now, so that an
      // undeclared name is reported by EvalParam's reading.
      const int32_t index = IsElementKind(op->Kind)
                                ? FindElementArray(op->Key, op->Lookup, op->Kind)
                                : FindVarRemembered(op->Key, op->Lookup);
      if (index == 0) return false;
      continue;
    }
    if (op->Kind == PreparedOperandKind::Variable || IsWholeVariableKind(op->Kind)) {
      const int32_t index = FindVarRemembered(op->Key, op->Lookup);
      if (index == 0) return false;
      const TVar& var = VarTable[size_t(index)];
      const bool fits = op->Kind == PreparedOperandKind::Variable ? IsNumberTypeChar(var.TypeChar)
                        : op->Kind == PreparedOperandKind::TextVariable
                            ? var.TypeChar == TypeChar::String
                            : var.TypeChar == TypeChar::Area;
      if (!fits || !var.Cell) return false;
      op->Found = index;
      op->FoundInFrame = index - mark;
      if (index <= mark) inFrame = false;
    } else if (IsMemberKind(op->Kind)) {
      inFrame = false;
      // Read as a member while its name is a memory-area variable (or array)
      // now, as the evaluator tells one.
      if (!IsAreaMemberRefUpper(op->Text)) return false;
    } else {
      inFrame = false;
      const int32_t index = FindElementArray(op->Key, op->Lookup, op->Kind);
      if (index == 0) return false;
      op->Found = index;
    }
  }
  e.ResolvedShape = VarTableShape;
  e.ResolvedFrameShape = inFrame ? frameShape : 0;
  e.ResolvedFrameCount = VarCount - mark;
  return true;
}

}  // namespace PreparedEngine
