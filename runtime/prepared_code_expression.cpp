// The coded syntax of prepared expressions: the coded evaluator's own
// operand scanner and operator reader.
#include "runtime/prepared_code_expression.h"

#include "core/operators.h"
#include "runtime/code_evaluator.h"
#include "runtime/code_operators.h"

namespace {

bool CodedOperator(const std::string& text, const TOperator*& operation, uint8_t& precedence,
                   size_t& length) {
  TCodeOperator op;
  if (!ReadOperatorCode(text, op) || !op.Operation || op.Operation->Id == OpId::Join) return false;
  operation = op.Operation;
  precedence = op.Precedence;
  length = op.Length;
  return true;
}

}  // namespace

const TExpressionSyntax CodedSyntax = {FindCodeOperandEnd, CodedOperator, false};
