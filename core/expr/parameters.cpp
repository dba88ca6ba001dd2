// PARAMETERS from its item list read once: see core/expr/parameters.h.
#include "core/expr/parameters.h"

#include <new>

#include "core/call_frames.h"
#include "core/declarations.h"
#include "core/error_reporting.h"
#include "core/message_table.h"
#include "core/scrambler.h"
#include "core/short_text_copy.h"
#include "core/statement_state.h"
#include "core/variables.h"

// Parses a parameter list once into entries, then replays them on each run to declare and bind
// local variables. Preparing takes items off a copy of the text until the parser sets
// LastItemFlag, and one unsuitable item rejects the whole list. Running parses nothing, so it sets
// LastItemFlag and StatementArgs itself from the stored entries.
void PrepareParameters(TPreparedParameters& p, const std::string& args) {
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
    // Slots are bound from 1 up, so at most ParamSlots - 1 items fit.
    if (p.Items.size() + 1 >= size_t(ParamSlots) ||
        !ParseDeclItem(text, true, carried, item, fault) || item.IsArray ||
        item.TypeChar == TypeChar::Hash || item.TypeChar == TypeChar::None) {
      usable = false;
      break;
    }
    carried = item.TypePrefix;
    TPreparedParameter& entry = p.Items.emplace_back();
    entry.Name = item.Name;
    entry.Scrambled = ScrambleName(item.Name);
    entry.TypeChar = item.TypeChar;
    entry.ArgsAfter = text;
  }
  LastItemFlag = savedFlag;
  if (!usable) p.Items.clear();
  // An empty list is never usable: the run calls Items.back().
  p.Usable = usable && !p.Items.empty();
}

void RunPreparedParameters(const TPreparedParameters& p, const TParStack& params) {
  StatementHandled = true;
  LastItemFlag = 0;
  const size_t count = p.Items.size();
  for (size_t k = 0; k < count; ++k) {
    const TPreparedParameter& item = p.Items[k];
    // Set before the checks, so an error in the last item also leaves the flag at 1.
    if (k + 1 == count) LastItemFlag = 1;
    // In a list "a, a" the second lookup finds the variable just added for the first, which stays
    // declared and bound.
    if (FindVarRemembered(item.Scrambled, item.Lookup) > FrameVarMark()) {
      StatementArgs = item.ArgsAfter;
      RaiseError(Err::DeclaredTwice, item.Name);
      return;
    }
    int32_t index = 0;
    try {
      index = AddScrambledVariable(item.Scrambled, item.TypeChar, &item.Step);
    } catch (const std::bad_alloc&) {
      StatementArgs = item.ArgsAfter;
      RaiseError(DeclarationMemoryError(item.TypeChar), "");
      return;
    }
    BindSimpleParameter(params, int(k + 1), index);
  }
  CopyShortText(StatementArgs, p.Items.back().ArgsAfter);
}
