// CREATE.DATEEDIT and CREATE.TIMEEDIT: date and time pickers set from a date
// text in the system's short date format or a time text "h:m:s".
#include <windows.h>

#include <commctrl.h>

#include <cctype>
#include <cstdlib>
#include <string>

#include "builtins/date_layer.h"
#include "builtins/system_helpers.h"
#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/function_args.h"
#include "core/text_helpers.h"
#include "gui/control_helpers.h"

namespace {

struct TPickerArgs {
  HWND Parent = nullptr;
  std::string Text;
  int X = 0, Y = 0, W = 0, H = 0;
};

TPickerArgs ReadPickerArgs(TFunctionCall& call) {
  TPickerArgs a;
  a.Parent = ReadWindowArg(call, ',');
  a.Text = ReadStringArg(call, ',');
  a.X = ReadIntArg(call, ',');
  a.Y = ReadIntArg(call, ',');
  a.W = ReadIntArg(call, ',');
  a.H = ReadIntArg(call, ')');
  return a;
}

HWND MakePicker(const TPickerArgs& a, DWORD style) {
  const int32_t id = TakeControlId();
  HWND picker = CreateWindowExA(0, DATETIMEPICK_CLASSA, a.Text.c_str(), style, a.X, a.Y, a.W, a.H,
                                a.Parent, reinterpret_cast<HMENU>(static_cast<intptr_t>(id)),
                                GetModuleHandleA(nullptr), nullptr);
  SendDialogFont(picker);
  return picker;
}

bool FieldNumber(const std::string& field, int32_t& value) {
  const std::string t = Trim(field);
  char* end = nullptr;
  const long v = std::strtol(t.c_str(), &end, 10);
  if (t.empty() || *end != '\0') return false;
  value = static_cast<int32_t>(v);
  return true;
}

}  // namespace

// The date text's fields in the order of the system's short date format; a
// field that is no number makes all three 0 and leaves the picker's date.
void FnCreateDateEdit(TFunctionCall& call) {
  call.FunctionFound = true;
  const TPickerArgs a = ReadPickerArgs(call);
  HWND picker = MakePicker(a, 0x50010000);
  if (picker && !a.Text.empty()) {
    const std::string order = GetIntlDateOrder();  // separator, then d, M, y in order
    const std::string separator = order.substr(0, 1);
    int32_t day = 0, month = 0, year = 0;
    bool ok = true;
    for (int k = 0; k < 3 && k + 1 < int(order.size()); ++k) {
      int32_t v = 0;
      if (!FieldNumber(GetField(a.Text, separator, k + 1), v)) ok = false;
      switch (std::tolower(static_cast<unsigned char>(order[size_t(k) + 1]))) {
        case 'd': day = v; break;
        case 'm': month = v; break;
        case 'y': year = v; break;
      }
    }
    if (!ok) day = month = year = 0;
    if (day != 0) SetPickerDate(picker, year, month, day);
  }
  if (picker) ShowWindow(picker, SW_SHOWNORMAL);
  SetWindowResult(picker);
}

// The time text "hour:minute:second"; a field that is no number counts as 0.
void FnCreateTimeEdit(TFunctionCall& call) {
  call.FunctionFound = true;
  const TPickerArgs a = ReadPickerArgs(call);
  HWND picker = MakePicker(a, 0x50010009);
  if (picker && !a.Text.empty()) {
    int32_t parts[3] = {0, 0, 0};
    for (int k = 0; k < 3; ++k)
      if (!FieldNumber(GetField(a.Text, ":", k + 1), parts[k])) parts[k] = 0;
    SetPickerTime(picker, parts[0], parts[1], parts[2]);
  }
  if (picker) ShowWindow(picker, SW_SHOWNORMAL);
  SetWindowResult(picker);
}
