// The dialog and control factory, field texts, dates and the event wait of
// the dBase dialogs.
#include "gui/common_controls.h"
#include "services/dbase/db_dialog_parts.h"

#include "builtins/date_layer.h"
#include "core/settings.h"
#include "core/text_helpers.h"
#include "gui/drawing_state.h"
#include "gui/key_events.h"
#include "gui/main_window.h"
#include "gui/message_pump.h"
#include "gui/user_messages.h"
#include "gui/window_capture.h"
#include "gui/window_procs.h"
#include "services/dbase/db_error.h"
#include "services/dbase/dbf_table.h"
#include "services/dbase/field_values.h"
#include "services/dbase/work_areas.h"

// Supplies the steps from which a dBase dialog is built and run. A caller parses its field list,
// creates the dialog and then its controls, which draw their ids from the counter that
// CreateDbDialog resets. Field texts travel between the current table and the controls through the
// OEM and date conversions. WaitForDialogEvent clears the shared input flags, pumps messages until
// one is set again, and leaves the flags for the caller to examine. DbDialogSettings holds changed
// global settings for as long as the object lives.
std::vector<DbDialogField> ReadDialogFieldList(const std::string& list) {
  std::vector<DbDialogField> fields;
  for (int i = 0; i < 100; ++i) {
    DbDialogField f;
    // Entries come in threes and are counted from 1, so the field with i = 2 uses entries 7, 8 and
    // 9.
    f.Name = Trim(GetField(list, ";", 3 * i + 1));
    if (f.Name.empty()) break;
    f.Caption = GetField(list, ";", 3 * i + 2);
    const std::string w = Trim(GetField(list, ";", 3 * i + 3));
    char* end = nullptr;
    const long v = strtol(w.c_str(), &end, 10);
    // The width counts when strtol has consumed the whole text: "12" gives 12, while "12px" stops
    // at the p and gives 0.
    f.Width = !w.empty() && *end == '\0' ? static_cast<int32_t>(v) : 0;
    fields.push_back(f);
  }
  return fields;
}

HWND CreateDbDialog(int32_t x, int32_t y, int32_t width, int32_t height, const std::string& title) {
  PrepareWindowClasses();
  HWND dialog = CreateDialogParamA(GetModuleHandleA(nullptr), "LDIALOG", MainWindow, ProgramDialogProc, 0);
  if (!dialog) return nullptr;
  SetWindowTextA(dialog, title.c_str());
  SetWindowPos(dialog, nullptr, x, y, width, height, SWP_NOZORDER);
  ControlIdCounter = 1000;
  return dialog;
}

HWND CreateDbControl(HWND dialog, DbControl kind, const std::string& text, int32_t x, int32_t y,
                     int32_t width, int32_t height, bool right) {
  const char* cls = "BUTTON";
  DWORD style = WS_CHILD | WS_VISIBLE, exStyle = 0;
  switch (kind) {
    case DbControl::RowSelector: style |= WS_TABSTOP | BS_AUTORADIOBUTTON; break;
    case DbControl::GroupFrame: style |= WS_GROUP | WS_TABSTOP | BS_GROUPBOX; break;
    case DbControl::Text: cls = "STATIC"; style |= right ? SS_RIGHT : SS_LEFT; break;
    case DbControl::ScrollBar: cls = "SCROLLBAR"; style |= WS_TABSTOP | SBS_VERT; break;
    case DbControl::Edit:
      cls = "EDIT";
      style |= WS_TABSTOP | ES_AUTOHSCROLL | (right ? ES_RIGHT : 0);
      // The sign of the height carries the password flag: -20 makes a password edit 20 high.
      if (height <= 0) {
        style |= ES_PASSWORD;
        height = -height;
      }
      exStyle = WS_EX_CLIENTEDGE;
      break;
    case DbControl::Button: style |= WS_TABSTOP | BS_PUSHBUTTON; break;
    case DbControl::DefaultButton: style |= WS_TABSTOP | BS_DEFPUSHBUTTON; break;
  }
  // Texts get id 0 and leave the counter alone, so two edits with a text between them still have
  // consecutive ids.
  const int32_t id = kind == DbControl::Text ? 0 : ControlIdCounter++;
  HWND control = CreateWindowExA(exStyle, cls, text.c_str(), style, x, y, width, height, dialog,
                                 reinterpret_cast<HMENU>(static_cast<intptr_t>(id)),
                                 GetModuleHandleA(nullptr), nullptr);
  // Every control but the scroll bar gets the dialog font once SETDIALOGFONT
  // has switched it on, else the system's GUI font.
  if (kind == DbControl::ScrollBar) {
    SetScrollRange(control, SB_CTL, 0, 100, FALSE);
  } else {
    const WPARAM font = UseDialogFont ? reinterpret_cast<WPARAM>(GdiHandle<HFONT>(DialogFont))
                                      : reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT));
    SendMessageA(control, WM_SETFONT, font, 0);
  }
  return control;
}

std::string DateToDisplay(const std::string& text) {
  if (text.size() != 8) return std::string();
  int32_t day = 0, month = 0, year = 0;
  ParseDateText(text, day, month, year);
  return FormatIntlDate(day, month, year);
}

std::string DateFromDisplay(const std::string& text) {
  const std::string t = Trim(text);
  const std::string order = GetIntlDateOrder();
  // The first character of the order is skipped and the next three are compared. A shorter order
  // leaves letters empty and ends in the year-first case.
  const std::string letters = order.size() >= 4 ? order.substr(1, 3) : std::string();
  // Positions count from 1. A start beyond the end gives an empty part, where substr alone would
  // throw.
  auto part = [&t](size_t from, size_t count) {
    return from - 1 < t.size() ? t.substr(from - 1, count) : std::string();
  };
  // The parts are cut at fixed positions, so day and month need two digits: "15.03.2024" gives
  // "2024" + "03" + "15". The next case reads "03/15/2024", the last one "2024-03-15".
  if (letters == "dMy") return part(7, 4) + part(4, 2) + part(1, 2);
  if (letters == "Mdy") return part(7, 4) + part(1, 2) + part(4, 2);
  return part(1, 4) + part(6, 2) + part(9, 2);
}

std::string FieldTextForDialog(const std::string& name) {
  std::string text;
  if (DbfTable* t = CurrentTable()) text = FieldTextFromOem(t->GetFieldByName(name));
  ReportDbaseWarning();
  return text;
}

char FieldType(const std::string& name) {
  DbfTable* t = CurrentTable();
  if (!t) return ' ';
  const int32_t n = t->FindField(name);
  // Field numbers start at 1; an unknown name gives a blank, the same as having no table.
  return n > 0 ? t->Field(n).Type : ' ';
}

bool FieldIsNumeric(const std::string& name) { return FieldType(name) == 'N'; }

bool PutFieldFromDialog(const std::string& name, const std::string& text) {
  DbfTable* t = CurrentTable();
  if (!t) return false;
  // The value is discarded; the lookup is made so that LastField describes the field whose type
  // the conversion below needs.
  t->GetFieldByName(name);
  bool ok = false;
  std::string stored;
  if (DbError == 0 && t->LastField().Number > 0 &&
      ConvertFieldValue(t->Field(t->LastField().Number), FieldTextToOem(text), false, stored)) {
    t->PutFieldByName(name, stored);
    // The outcome is taken before the report, so it does not depend on what reporting does to the
    // pending error.
    ok = DbError == 0;
  }
  ReportDbaseWarning();
  return ok;
}

void WriteCurrentRecord() {
  if (DbfTable* t = CurrentTable()) t->WriteRecord(t->CurrentRecord());
  ReportDbaseWarning();
}

void GoForDialog(const std::string& where, int32_t count) {
  // The number is fixed at 0, so a text that is none of the move keywords ends as GoRecord(0).
  DbGoRecords(where, count, 0);
  ReportDbaseWarning();
}

namespace {
// The end condition for the pump in WaitForDialogEvent. User messages already queued are not
// cleared there, so they end the wait at once.
bool DialogEventArrived() {
  return KeyAvailable() || LeftButtonDown || RightButtonDown || ChildLeftClicked ||
         ChildRightClicked || TimerFired || LastCommandId != 0 || NotifyFlag || HelpKeyPressed ||
         (UserMessageQueue && UserMessageQueue->Count() > 0);
}
}  // namespace

int32_t WaitForDialogEvent() {
  // Events left from the previous round would end the wait immediately. Callers must therefore
  // evaluate the flags before they wait again.
  LastCommandId = 0;
  UserMsgMessage = 0;
  LeftButtonDown = RightButtonDown = ChildLeftClicked = ChildRightClicked = false;
  TimerFired = false;
  HelpKeyPressed = false;
  NotifyFlag = false;
  ResetKeyBuffer();
  LastKeyChar = 0;
  WaitingForInput = true;
  PumpMessagesUntil(DialogEventArrived);
  WaitingForInput = false;
  // The key is copied before the buffer is emptied a second time, which keeps it from being read
  // again as later input.
  const int32_t key = LastKeyChar;
  ResetKeyBuffer();
  return key;
}

std::string ControlText(HWND control) {
  // Longer texts are cut to 32767 characters plus the terminator; the empty initial value is what
  // a failed call returns.
  char buffer[32768] = "";
  GetWindowTextA(control, buffer, sizeof buffer);
  return buffer;
}

// The initializers save both settings before the body overwrites them. Nested objects restore
// correctly because locals are destroyed in reverse order.
DbDialogSettings::DbDialogSettings()
    : MessageMode(Settings.MessageMode), AutoPaint(Settings.AutoPaint) {
  Settings.AutoPaint = 2;
  Settings.MessageMode = 0;
  Sleep(10);
}

DbDialogSettings::~DbDialogSettings() {
  Settings.MessageMode = MessageMode;
  Settings.AutoPaint = AutoPaint;
}
