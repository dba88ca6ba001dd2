// The input dialog, the list editor and the list-selection dialog: their
// dialog procedures over the templates of the resources. The dialogs are
// modal and run on the GUI thread one at a time, so each keeps what its
// procedure needs in this file while it is open.
#include "gui/common_controls.h"
#include "gui/standard_dialogs.h"

#include <algorithm>
#include <vector>

#include "core/settings.h"
#include "gui/control_helpers.h"
#include "gui/dialog_results.h"
#include "gui/main_window.h"
#include "gui/string_list.h"

namespace {

// IdEdit and IdList share the number 101, so a procedure must use only the name that fits the
// control in its own template.
constexpr int IdPrompt = 100, IdEdit = 101, IdList = 101;
constexpr int IdCopy = 102, IdCut = 103, IdPaste = 104;
// Bounds the text of a list choice: ListChoiceDialogProc keeps at most 32767 characters of the
// chosen entry.
constexpr size_t ResultBufferSize = 32768;

// What the open dialog works with.
struct {
  // These point to strings of whoever called the Run function and are valid only while its modal
  // call lasts. Each Run function sets just the pointers that its own procedure reads.
  const std::string* Prompt = nullptr;
  const std::string* Title = nullptr;
  std::string* Text = nullptr;
  std::string* Result = nullptr;
} Open;

// Moves the dialog to the position packed into its creation parameter;
// 0 keeps the template's.
void MoveToPosition(HWND dialog, LPARAM position) {
  // Because 0 means no move, a request for the point 0, 0 also leaves the dialog where the
  // template puts it.
  if (position == 0) return;
  SetWindowPos(dialog, nullptr, LOWORD(position), HIWORD(position), 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void EnableOkWhileNotEmpty(HWND dialog) {
  EnableWindow(GetDlgItem(dialog, IDOK), GetWindowTextLengthA(GetDlgItem(dialog, IdEdit)) > 0);
}

std::string WindowText(HWND window, size_t limit) {
  // The extra element holds the terminating zero; GetWindowTextA cuts longer text to the limit.
  std::vector<char> text(limit + 1, 0);
  GetWindowTextA(window, text.data(), static_cast<int>(text.size()));
  return text.data();
}

INT_PTR CALLBACK InputDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      MoveToPosition(dialog, lParam);
      HWND edit = GetDlgItem(dialog, IdEdit);
      SendMessageA(edit, EM_LIMITTEXT, InputDialogMaxText + 1, 0);
      SetWindowTextA(dialog, Open.Title->c_str());
      SetDlgItemTextA(dialog, IdPrompt, Open.Prompt->c_str());
      SetWindowTextA(edit, Open.Text->c_str());
      // The range 0 to -1 selects the whole text, so the first key typed replaces the proposed
      // value.
      SendMessageA(edit, EM_SETSEL, 0, -1);
      return TRUE;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK:
          *Open.Text = WindowText(GetDlgItem(dialog, IdEdit), InputDialogMaxText);
          EndDialog(dialog, IDOK);
          return TRUE;
        case IDCANCEL:
          // Cancel leaves the caller's string untouched; only the OK branch writes to it.
          EndDialog(dialog, IDCANCEL);
          return TRUE;
        case IdEdit:
          if (HIWORD(wParam) == EN_CHANGE) EnableOkWhileNotEmpty(dialog);
          return TRUE;
      }
      return FALSE;
  }
  // FALSE hands the message to the dialog manager for its default handling.
  return FALSE;
}

// The internal list as the editor's text: the entries joined by CR LF.
std::string EditorText() {
  std::string text;
  // ListTop is the index of the last entry and is included; a value below 0 means that the loop
  // does not run.
  for (int32_t i = 0; i <= ListTop; ++i) {
    const std::string& entry = ListItems[static_cast<size_t>(i)];
    const size_t added = entry.size() + (i > 0 ? 2 : 0);
    // An entry that would bring the text to EditListMaxText or beyond is passed over, and the loop
    // goes on, since a shorter one may still fit. InternalListFitsEditor tells beforehand whether
    // this would happen.
    if (text.size() + added >= EditListMaxText) continue;
    if (i > 0) text += "\r\n";
    text += entry;
  }
  return text;
}

// Replaces the internal list by the lines of the edit.
void TakeOverEditorLines(HWND edit) {
  ClearListItems();
  // An edit control reports at least one line even when it is empty, so an empty editor would give
  // a list with one empty entry.
  const LRESULT lines = SendMessageA(edit, EM_GETLINECOUNT, 0, 0);
  std::vector<char> line(EditListMaxLine + 1);
  for (LRESULT i = 0; i < lines; ++i) {
    *reinterpret_cast<WORD*>(line.data()) = static_cast<WORD>(EditListMaxLine);
    // EM_GETLINE takes the buffer's size from its first WORD, which the copied text then
    // overwrites; this is why the size is written again for each line. The text arrives without a
    // terminating zero, so the string is built from the returned length n.
    const LRESULT n = SendMessageA(edit, EM_GETLINE, static_cast<WPARAM>(i),
                                   reinterpret_cast<LPARAM>(line.data()));
    AddListItem(std::string(line.data(), static_cast<size_t>(std::max<LRESULT>(n, 0))));
  }
}

INT_PTR CALLBACK EditListDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      MoveToPosition(dialog, lParam);
      SetWindowTextA(dialog, Open.Title->c_str());
      HWND edit = GetDlgItem(dialog, IdEdit);
      SendMessageA(edit, EM_LIMITTEXT, EditListMaxText + 1, 0);
      SetWindowTextA(edit, EditorText().c_str());
      SendMessageA(edit, EM_SETSEL, 0, static_cast<LPARAM>(EditListMaxLine));
      return TRUE;
    }
    case WM_COMMAND: {
      HWND edit = GetDlgItem(dialog, IdEdit);
      switch (LOWORD(wParam)) {
        case IDOK:
          // The internal list is replaced only here, so Cancel keeps the old entries.
          TakeOverEditorLines(edit);
          EndDialog(dialog, IDOK);
          return TRUE;
        case IDCANCEL:
          EndDialog(dialog, IDCANCEL);
          return TRUE;
        case IdEdit: {
          if (HIWORD(wParam) == EN_CHANGE) EnableOkWhileNotEmpty(dialog);
          const bool selection = SendMessageA(edit, EM_GETSEL, 0, 0) != 0;
          EnableWindow(GetDlgItem(dialog, IdCopy), selection);
          EnableWindow(GetDlgItem(dialog, IdCut), selection);
          return TRUE;
        }
        case IdCopy: SendMessageA(edit, WM_COPY, 0, 0); return TRUE;
        case IdCut: SendMessageA(edit, WM_CUT, 0, 0); return TRUE;
        case IdPaste: SendMessageA(edit, WM_PASTE, 0, 0); return TRUE;
      }
      return FALSE;
    }
  }
  return FALSE;
}

INT_PTR CALLBACK ListChoiceDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      MoveToPosition(dialog, lParam);
      SetWindowTextA(dialog, Open.Title->c_str());
      HWND list = GetDlgItem(dialog, IdList);
      size_t longest = 0;
      for (int32_t i = 0; i <= ListTop; ++i) longest = std::max(longest, ListItems[static_cast<size_t>(i)].size());
      // The scrollable width allows 9 pixels for each character of the longest entry: 20
      // characters give 180 pixels.
      SendMessageA(list, LB_SETHORIZONTALEXTENT, 9 * longest, 0);
      for (int32_t i = 0; i <= ListTop; ++i)
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ListItems[static_cast<size_t>(i)].c_str()));
      return TRUE;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK:
          EndDialog(dialog, IDOK);
          return TRUE;
        case IDCANCEL:
          EndDialog(dialog, IDCANCEL);
          return TRUE;
        case IdList: {
          const WORD code = HIWORD(wParam);
          // Other notifications of the list box, such as a change of focus, need no action and
          // count as handled.
          if (code != LBN_SELCHANGE && code != LBN_DBLCLK) return TRUE;
          HWND list = GetDlgItem(dialog, IdList);
          const LRESULT index = SendMessageA(list, LB_GETCURSEL, 0, 0);
          // The choice is stored at each change of the selection, so OK only has to close the
          // dialog. After Cancel the index and the result still hold the last entry selected, and
          // the caller must go by the return value.
          ListChoiceIndex = static_cast<int32_t>(index);
          // LB_GETCURSEL answers -1 when nothing is selected; the index then becomes -1 and the
          // result string keeps its former content.
          if (index >= 0) *Open.Result = ListBoxItem(list, false, ListChoiceIndex).substr(0, ResultBufferSize - 1);
          // A double click acts as OK. It is sent after the choice has been stored, because
          // handling IDOK ends the dialog.
          if (code == LBN_DBLCLK) SendMessageA(dialog, WM_COMMAND, IDOK, 0);
          return TRUE;
        }
      }
      return FALSE;
  }
  return FALSE;
}

bool RunModal(HWND owner, const std::string& templateName, DLGPROC proc, LPARAM position) {
  PrepareWindowClasses();
  // The value given to EndDialog comes back here. A dialog that could not be created returns 0 or
  // -1, so the caller sees false, just as after Cancel.
  return DialogBoxParamA(GetModuleHandleA(nullptr), templateName.c_str(), owner, proc, position) == IDOK;
}

}  // namespace

LPARAM PackDialogPosition(int32_t x, int32_t y) {
  // The y coordinate goes into the high word and x into the low word, where MoveToPosition finds
  // them: 100, 50 gives 50 * 65536 + 100 = 3276900.
  return static_cast<LPARAM>(y) * 65536 + static_cast<LPARAM>(x);
}

// The text parameter works in both directions: it fills the edit at the start and receives the
// entered text when OK is chosen.
bool RunInputDialog(HWND owner, const std::string& prompt, const std::string& templateName,
                    int32_t x, int32_t y, std::string& text, const std::string& title) {
  Open.Prompt = &prompt;
  Open.Title = &title;
  Open.Text = &text;
  return RunModal(owner, templateName, InputDialogProc, PackDialogPosition(x, y));
}

// Counts as EditorText does, with two characters for the CR LF before each entry but the first:
// three entries of 10 characters make 34. When this returns true, EditorText leaves nothing out.
bool InternalListFitsEditor() {
  size_t total = 0;
  for (int32_t i = 0; i <= ListTop; ++i) {
    const size_t length = ListItems[static_cast<size_t>(i)].size();
    if (length > EditListMaxLine) return false;
    total += length + (i > 0 ? 2 : 0);
  }
  return total < EditListMaxText;
}

// The edited lines go into the internal list itself; the return value only tells whether OK was
// chosen.
bool RunEditListDialog(HWND owner, const std::string& templateName, const std::string& title,
                       int32_t x, int32_t y) {
  Open.Title = &title;
  return RunModal(owner, templateName, EditListDialogProc, PackDialogPosition(x, y));
}

bool RunListChoiceDialog(HWND owner, std::string& result, const std::string& templateName,
                         int32_t x, int32_t y, const std::string& title) {
  Open.Title = &title;
  Open.Result = &result;
  return RunModal(owner, templateName, ListChoiceDialogProc, PackDialogPosition(x, y));
}

// Holds Settings.AutoPaint at 2 for as long as the object lives. Nested frames restore correctly,
// because the inner one is destroyed first.
ModalDialogFrame::ModalDialogFrame() : savedAutoPaint_(Settings.AutoPaint) { Settings.AutoPaint = 2; }

ModalDialogFrame::~ModalDialogFrame() {
  // The repaint runs while AutoPaint is still 2, and only then does the saved value return.
  RepaintMainWindow();
  Settings.AutoPaint = savedAutoPaint_;
}
