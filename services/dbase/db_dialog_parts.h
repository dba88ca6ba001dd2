// What the dBase edit and browse dialogs share: the dialog and control
// factory on the template "LDIALOG", the field list, dates between the
// table form and the display form, reading and writing fields, the event
// wait and the record moves.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

struct DbDialogField {
  std::string Name, Caption;
  int32_t Width = 0;
};

// Entries "name;caption;width;..." (at most 100 fields, ending at the first
// empty name; a width that is no whole number counts as 0).
std::vector<DbDialogField> ReadDialogFieldList(const std::string& list);

// The dialog at (x, y) of the given size with the title, owned by the main
// text window, shown; the control ids start again at 1000.
HWND CreateDbDialog(int32_t x, int32_t y, int32_t width, int32_t height, const std::string& title);
enum class DbControl { RowSelector, GroupFrame, Text, ScrollBar, Edit, Button, DefaultButton };
// A control of the dialog; every kind but texts takes the next control id.
// right: right-aligned (texts and edits of numeric fields); a password edit
// when an edit's height is 0 or negative.
HWND CreateDbControl(HWND dialog, DbControl kind, const std::string& text, int32_t x, int32_t y,
                     int32_t width, int32_t height, bool right = false);

// YYYYMMDD in the order and with the separator of the system's date
// setting; any other text becomes empty. And back.
std::string DateToDisplay(const std::string& text);
std::string DateFromDisplay(const std::string& text);

// The field's text from the current record (OEM converted under font 1);
// a pending dBase error is reported as a warning.
std::string FieldTextForDialog(const std::string& name);
// Writes text into the field by its type; false when it does not fit.
bool PutFieldFromDialog(const std::string& name, const std::string& text);
// Writes the current record; a pending dBase error is reported.
void WriteCurrentRecord();
// The record moves of DB.GO; a pending dBase error is reported.
void GoForDialog(const std::string& where, int32_t count);

// Pumps messages until a key, click, timer, command, user message or
// notification arrives. Returns the last key event code (13 Enter, 2
// Escape, 0 none).
int32_t WaitForDialogEvent();
// The window text of a control.
std::string ControlText(HWND control);
bool FieldIsNumeric(const std::string& name);
char FieldType(const std::string& name);

// The settings a dialog changes while it is open, saved and restored.
struct DbDialogSettings {
  int32_t MessageMode = 0, AutoPaint = 0;
  DbDialogSettings();
  ~DbDialogSettings();
};
