// The ready-made modal dialogs on the templates of the programs' resources:
// the one-line input dialog ("INPUT"), the list editor ("EDITBOX1",
// "EDITBOX2") and the list-selection dialogs ("LISTBOX1" to "LISTBOX8"),
// which show and change the internal string list.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

// Longest text the input dialog hands back (its edit takes one more).
constexpr size_t InputDialogMaxText = 253;
// Longest line the list editor takes over, and the size of its whole text.
constexpr size_t EditListMaxLine = 32767;
constexpr size_t EditListMaxText = 639999;

// A dialog position in screen pixels as the creation parameter: y * 65536 +
// x; 0 keeps the template's position.
LPARAM PackDialogPosition(int32_t x, int32_t y);

// Shows the input dialog on the template with the prompt; text carries the
// initial line in and, after OK, the entered line (at most 253 characters)
// out. True when closed with OK.
bool RunInputDialog(HWND owner, const std::string& prompt, const std::string& templateName,
                    int32_t x, int32_t y, std::string& text, const std::string& title);

// Whether the internal list fits the list editor's text: every entry within
// a line's length and all of them, joined by line ends, within its size.
bool InternalListFitsEditor();
// Shows the list editor with the internal list as its text; on OK the list
// is replaced by the edited lines and the result is true.
bool RunEditListDialog(HWND owner, const std::string& templateName, const std::string& title,
                       int32_t x, int32_t y);

// Shows the internal list for a choice; result receives the text of the
// entry selected last (ListChoiceIndex its index in the box). True on OK.
bool RunListChoiceDialog(HWND owner, std::string& result, const std::string& templateName,
                         int32_t x, int32_t y, const std::string& title);

// The frame of every modal dialog a function opens: AUTOPAINT is 2 while it
// is open and has its old value again afterwards, when the main window is
// repainted.
class ModalDialogFrame {
 public:
  ModalDialogFrame();
  ~ModalDialogFrame();
  ModalDialogFrame(const ModalDialogFrame&) = delete;
  ModalDialogFrame& operator=(const ModalDialogFrame&) = delete;

 private:
  int32_t savedAutoPaint_;
};
