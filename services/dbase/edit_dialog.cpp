// DB.EDIT: the fields of the current record in a dialog built at run time,
// shown, or (mode 1) edited and written back with "&Ok".
#include <string>
#include <vector>

#include "core/activation.h"
#include "core/error_reporting.h"
#include "core/function_args.h"
#include "core/function_results.h"
#include "core/message_table.h"
#include "core/text_helpers.h"
#include "services/dbase/db_dialog_parts.h"
#include "services/dbase/db_error.h"
#include "services/dbase/dbf_table.h"
#include "services/dbase/edit_dialog.h"
#include "services/dbase/work_areas.h"

namespace {
// Builds a window with one row for each listed field and runs its own event loop until the user
// leaves it. FnDbEdit reads the arguments and requires a current table, then EditRecordDialog
// fills the rows from the record. In mode 1, Ok passes each text back to its field and writes the
// record once all are accepted. The result is 1 only after that write, otherwise 0.
constexpr int32_t KeyEscape = 2;
}  // namespace

int32_t EditRecordDialog(int32_t x, int32_t y, const std::string& title, const std::string& list,
                         int32_t mode) {
  DbDialogSettings saved;
  const std::vector<DbDialogField> fields = ReadDialogFieldList(list);
  const int32_t n = static_cast<int32_t>(fields.size());
  int32_t widest = 0;
  for (const auto& f : fields) widest = std::max(widest, f.Width);
  // Values start at x 120, which leaves 20 pixels right of the widest one. A widest field of 200
  // gives 340; one of 100 would give 240 and is raised to 300.
  const int32_t width = std::max(widest + 140, 300);
  const int32_t height = 16 + 24 * n + GetSystemMetrics(SM_CYCAPTION) + 48;
  HWND dialog = CreateDbDialog(x, y, width, height, title);
  if (!dialog) return 0;
  CreateDbControl(dialog, DbControl::GroupFrame, "", 4, 2, width - 16, 24 * n + 22);
  std::vector<HWND> edits;
  for (int32_t j = 0; j < n; ++j) {
    const DbDialogField& f = fields[static_cast<size_t>(j)];
    const int32_t top = 16 + 24 * j;
    CreateDbControl(dialog, DbControl::Text, f.Caption, 20, top, 100, 24);
    std::string value = Trim(FieldTextForDialog(f.Name));
    if (FieldType(f.Name) == 'D' && !value.empty()) value = DateToDisplay(value);
    const bool right = FieldIsNumeric(f.Name);
    edits.push_back(CreateDbControl(dialog, mode == 1 ? DbControl::Edit : DbControl::Text, value, 120,
                                    top, f.Width, 24, right));
  }
  // With three fields the buttons stand at 16 + 72 + 14 = 102, below the group frame that ends at
  // 2 + 94 = 96.
  const int32_t buttons = 16 + 24 * n + 14;
  // Outside mode 1 this stays null, so the loop can end only by Escape or the cancel button.
  HWND ok = nullptr;
  if (mode == 1) ok = CreateDbControl(dialog, DbControl::DefaultButton, "&Ok", width - 138, buttons, 60, 22);
  HWND cancel = CreateDbControl(dialog, DbControl::Button, "&Abbruch", width - 74, buttons, 60, 22);
  ShowWindow(dialog, SW_SHOWNORMAL);
  if (mode == 1 && !edits.empty()) SetFocus(edits.front());
  int32_t result = 0;
  for (;;) {
    const int32_t key = WaitForDialogEvent();
    HWND focus = GetFocus();
    // A button is recognized by holding the focus after an event, not by a code of its own.
    if (key == KeyEscape || focus == cancel) break;
    if (!ok || focus != ok) continue;
    bool all = true;
    // The loop goes on after a refused value, so each bad field raises its own hint and the dialog
    // stays open for corrections.
    for (int32_t j = 0; j < n; ++j) {
      const DbDialogField& f = fields[static_cast<size_t>(j)];
      std::string text = Trim(ControlText(edits[static_cast<size_t>(j)]));
      const char type = FieldType(f.Name);
      if (type == 'D' && !text.empty()) text = DateFromDisplay(text);
      // An empty logical field is stored as false, whereas an empty date skips the conversion and
      // stays empty.
      if (type == 'L' && text.empty()) text = 'F';
      if (!PutFieldFromDialog(f.Name, text)) {
        RaiseHint(Err::HintBadInput, f.Caption);
        all = false;
      }
    }
    if (all) {
      WriteCurrentRecord();
      result = 1;
      break;
    }
  }
  DestroyWindow(dialog);
  return result;
}

void FnDbEdit(TFunctionCall& call) {
  call.FunctionFound = true;
  ClearDbaseErrors();
  const int32_t x = ReadIntArg(call, ',');
  const int32_t y = ReadIntArg(call, ',');
  const std::string title = ReadStringArg(call, ',');
  const std::string list = ReadStringArg(call, ',');
  // All arguments are read up to the closing bracket before the table check, so the call text is
  // consumed even when no table is open.
  const int32_t mode = ReadIntArg(call, ')');
  if (!RequireCurrentTable()) return SetIntResult(0);
  SetIntResult(EditRecordDialog(x, y, title, list, mode));
}
