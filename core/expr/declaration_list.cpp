// DECLARE, PARAMETERS and VAR from their item list read once: see
// core/expr/declaration_list.h.
#include "core/expr/declaration_list.h"

#include <new>

#include "core/call_frames.h"
#include "core/declarations.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/expr/entry_points.h"
#include "core/expr/syntax.h"
#include "core/message_table.h"
#include "core/scrambler.h"
#include "core/short_text_copy.h"
#include "core/statement_state.h"
#include "core/variables.h"

void PrepareDeclarations(TPreparedDeclarations& p, const std::string& args, size_t maxItems) {
  p.Usable = false;
  p.Items.clear();
  // The item parser signals the last item through the shared flag; the
  // statement that runs next sets it afresh, but it is left as it was.
  const uint8_t savedFlag = LastItemFlag;
  LastItemFlag = 0;
  std::string text = args;
  std::string carried;
  TLeseVar item;
  TDeclItemFault fault;
  bool usable = true;
  while (!LastItemFlag) {
    if (p.Items.size() >= maxItems ||
        !ParseDeclItem(text, true, carried, item, fault) || item.IsArray ||
        item.TypeChar == TypeChar::Hash || item.TypeChar == TypeChar::None) {
      usable = false;
      break;
    }
    carried = item.TypePrefix;
    TPreparedDeclaration& entry = p.Items.emplace_back();
    entry.Name = item.Name;
    entry.Scrambled = ScrambleName(item.Name);
    entry.TypeChar = item.TypeChar;
    entry.ArgsAfter = text;
  }
  LastItemFlag = savedFlag;
  if (!usable) p.Items.clear();
  p.Usable = usable && !p.Items.empty();
}

namespace {

// Whether the current frame already holds a variable of the item's name.
inline bool DeclaredInFrame(const TPreparedDeclaration& item) {
  return FindVarRemembered(item.Scrambled, item.Lookup) > FrameVarMark();
}

// Appends the item's variable; 0 when its cell could not be had.
int32_t AppendPrepared(const TPreparedDeclaration& item) {
  try {
    return AddScrambledVariable(item.Scrambled, item.TypeChar, &item.Step);
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

}  // namespace

void RunPreparedDeclarations(const TPreparedDeclarations& p, const TParStack* params) {
  StatementHandled = true;
  LastItemFlag = 0;
  const size_t count = p.Items.size();
  for (size_t k = 0; k < count; ++k) {
    const TPreparedDeclaration& item = p.Items[k];
    if (k + 1 == count) LastItemFlag = 1;
    if (DeclaredInFrame(item)) {
      StatementArgs = item.ArgsAfter;
      RaiseError(Err::DeclaredTwice, item.Name);
      return;
    }
    const int32_t index = AppendPrepared(item);
    if (index == 0) {
      StatementArgs = item.ArgsAfter;
      RaiseError(DeclarationMemoryError(item.TypeChar), "");
      return;
    }
    if (params) BindSimpleParameter(*params, int(k + 1), index);
  }
  CopyShortText(StatementArgs, p.Items.back().ArgsAfter);
}

void PrepareVar(TPreparedDeclarations& p, TPreparedExpression& value, const std::string& args,
                const TExpressionSyntax& syntax) {
  p.Usable = false;
  p.Items.clear();
  const size_t eq = args.find('=');
  if (eq == std::string::npos) return;
  std::string declaration = args.substr(0, eq);
  TrimIfBlanks(declaration);
  const uint8_t savedFlag = LastItemFlag;
  LastItemFlag = 0;
  TLeseVar item;
  TDeclItemFault fault;
  // Only a list of one item: the statement takes the first of several
  // without setting the list flag.
  const bool parsed = ParseDeclItem(declaration, true, "", item, fault) && LastItemFlag == 1;
  LastItemFlag = savedFlag;
  // A name with a "." may name a member of a memory area, which depends on
  // the variables of the moment; a memory area's value is made, not stored.
  if (!parsed || item.IsArray || item.Name.find('.') != std::string::npos ||
      item.TypeChar == TypeChar::Hash || item.TypeChar == TypeChar::None ||
      item.TypeChar == TypeChar::Area)
    return;
  TPreparedDeclaration entry;
  entry.Name = item.Name;
  entry.Scrambled = ScrambleName(item.Name);
  entry.TypeChar = item.TypeChar;
  entry.ArgsAfter = args.substr(eq + 1);
  PrepareExpression(value, entry.ArgsAfter, syntax);
  if (!value.Usable) return;
  p.Items.push_back(std::move(entry));
  p.Usable = true;
}

void RunPreparedVar(const TPreparedDeclarations& p, const TPreparedExpression& value,
                    const TParStack& params) {
  StatementHandled = true;
  EvalResult.AreaKind = ' ';
  LastItemFlag = 1;
  const TPreparedDeclaration& item = p.Items.front();
  if (DeclaredInFrame(item)) {
    CopyShortText(StatementArgs, item.ArgsAfter);
    RaiseError(Err::DeclaredTwice, item.Name);
    return;
  }
  if (EvalPreparedExpression(value, params)) {
    StatementArgs.clear();
  } else {
    StatementArgs = item.ArgsAfter;
    EvalParam(params, TermRest, EvalMode::Any);
  }
  // The evaluation ran program code in frames of its own: the check made
  // again as the general run makes it.
  if (DeclaredInFrame(item)) {
    RaiseError(Err::DeclaredTwice, item.Name);
    return;
  }
  const int32_t index = AppendPrepared(item);
  if (index == 0) {
    RaiseError(DeclarationMemoryError(item.TypeChar), "");
    return;
  }
  if (item.TypeChar == TypeChar::String || item.TypeChar == TypeChar::Wide)
    WritePendingResultTexts();
  StoreResultInVariable(index);
}
