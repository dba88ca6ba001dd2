// The variable information of "$D" and of the exported debugger functions.
#include "interpreter/var_info.h"

#include "core/declarations.h"
#include "core/scrambler.h"
#include "core/statement_state.h"
#include "core/string_escapes.h"
#include "core/variables.h"

namespace {

// "NAME = value" for one table entry; empty for the types that show nothing.
std::string FormatOne(const std::string& name, const TVar& var) {
  const TValueCell& cell = *var.Cell;
  switch (var.TypeChar) {
    case TypeChar::String: return name + " = " + cell.Str.Get();
    case TypeChar::Int:
    case TypeChar::Long: return name + " = " + std::to_string(cell.Int);
    case TypeChar::Quad: return name + " = " + std::to_string(cell.Quad);
    case TypeChar::Float: return name + " = " + FloatToGeneralText(cell.Float, 15);
    case TypeChar::Single: return name + " = " + FloatToGeneralText(cell.Single, 15);
    case TypeChar::Area:
      return name + " = Größe: " + std::to_string(cell.Area.Size) +
             ", Adresse: " + std::to_string(cell.Area.Address);
    default: return "";
  }
}

}  // namespace

std::string FormatVarInfo(const std::string& names) {
  // Parsing the items must not disturb the dispatch of the statement that
  // is running (the exported functions may be called at any moment).
  const bool handled = StatementHandled;
  const uint8_t lastItem = LastItemFlag;
  std::string result;
  std::string rest = names;
  LastItemFlag = 0;
  while (!LastItemFlag && !rest.empty()) {
    TLeseVar item;
    if (!ParseDeclItem(rest, false, "", item)) break;
    if (item.IsArray) continue;
    const int32_t index = FindVarNewest(ScrambleName(item.Name));
    if (index <= 0 || !VarTable[index].Cell) continue;
    const std::string piece = FormatOne(item.Name, VarTable[index]);
    if (!piece.empty()) result += piece + "\r";
  }
  LastItemFlag = lastItem;
  StatementHandled = handled;
  return result;
}
