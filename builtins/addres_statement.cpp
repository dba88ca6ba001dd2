// ADDRES module, type [, tree view]: lists the resources of a loaded module,
// or of the .RES image that a memory area holds, into a tree view or the
// internal string list.
#include <windows.h>

#include "builtins/dll_modules.h"
#include "builtins/resource_listing.h"
#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/message_table.h"
#include "core/statement_state.h"
#include "core/text_helpers.h"

void StmtAddRes(TInterpretState& state) {
  StatementHandled = true;
  EvalParam(state.Params, ',', EvalMode::Any);
  const int64_t module = EvalResult.Int64Value;
  const auto* image = reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(
      static_cast<uint32_t>(EvalResult.IntValue)));
  const int32_t imageSize = EvalResult.AreaSize;
  const bool withTree = PosTopLevel(',', StatementArgs) > 0;
  EvalParam(state.Params, withTree ? ',' : TermRest, EvalMode::Any);
  const int typeFilter = EvalResult.IntValue;
  HWND tree = nullptr;
  if (withTree) {
    EvalParam(state.Params, TermRest, EvalMode::Any);
    tree = reinterpret_cast<HWND>(static_cast<intptr_t>(EvalResult.IntValue));
  }
  const bool listed = imageSize > 0
                          ? ListResImageResources(image, static_cast<size_t>(imageSize), typeFilter, tree)
                          : ListModuleResources(ResolveModule(module), typeFilter, tree);
  if (!listed) RaiseWarning(Err::NoResourcesFound, "");
}
