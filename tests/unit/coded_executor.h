// Switches the running executor for a test as the runtime's start-up sets it
// (coded text, the runtime's SUBPROC fall-back, reports naming line indexes)
// or back to the interpreter's (source text, source positions in reports).
#pragma once
#include "core/error_reporting.h"
#include "core/expr/syntax.h"
#include "core/upcalls.h"
#include "runtime/code_functions.h"
#include "runtime/coded_syntax.h"

inline void UseCodedExecutor(bool coded) {
  ExecutorSyntax = coded ? &CodedSyntax : &SourceSyntax;
  ReportsSourcePositions = !coded;
  Upcalls.CodeSubProc = coded ? CallCodeSubProc : nullptr;
}
