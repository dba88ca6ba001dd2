// DB.BROWSE: a page of records of the current table in a dialog built at run
// time, with a scroll bar and navigation buttons; by mode the user looks (0),
// edits rows in place (1), picks a record (2) or deletes, undeletes, edits,
// adds and, while an index is active, searches records (3). 16 added to the
// mode limits each scroll-bar move to a page.
#include <string>
#include <vector>

#include "core/activation.h"
#include "core/error_reporting.h"
#include "core/function_args.h"
#include "core/function_results.h"
#include "core/message_table.h"
#include "core/text_helpers.h"
#include "gui/main_window.h"
#include "gui/standard_dialogs.h"
#include "services/dbase/db_dialog_parts.h"
#include "services/dbase/dbf_table.h"
#include "services/dbase/edit_dialog.h"
#include "services/dbase/work_areas.h"

namespace {

// Compared with what WaitForDialogEvent returns: in Run the escape value ends the dialog, while in
// EditRow the enter value stores the typed fields and the escape value drops them.
constexpr int32_t KeyEnter = 13, KeyEscape = 2;

// Run builds the window, then handles one event per turn by asking which control has the focus.
// The current record of the work area is shared state: ShowPage walks it down the page and leaves
// it beyond the top row, so a row's record must be made current again through rowRecords_ before
// it is read or changed. Rows and positions count from 1, the vectors from 0.
class BrowseDialog {
 public:
  BrowseDialog(int32_t x, int32_t y, const std::string& title, int32_t rows,
               const std::string& list, int32_t mode)
      : x_(x), y_(y), title_(title), rows_(rows < 1 ? 1 : rows) {
    // Mode 19 becomes mode 3 with the page limit on; mode 20 becomes 4, which is out of range and
    // falls back to 0.
    pageLimit_ = mode >= 16;
    mode_ = mode >= 16 ? mode - 16 : mode;
    if (mode_ < 0 || mode_ > 3) mode_ = 0;
    // The text before the bar gives the columns and the text after it the fields of the edit
    // dialog; without a bar both use the whole list.
    const size_t bar = list.find('|');
    columns_ = ReadDialogFieldList(bar == std::string::npos ? list : list.substr(0, bar));
    editList_ = bar == std::string::npos ? list : list.substr(bar + 1);
  }

  int32_t Run();

 private:
  // Needs a current table; FnDbBrowse makes sure of one before it creates the dialog.
  DbfTable& Table() { return *CurrentTable(); }
  int32_t Count() { return CurrentTable() ? Table().RecordCount() : 0; }
  void Build();
  void SetRange();
  void ShowPage(int32_t top);
  void ShowRowState(int32_t k);
  // Row 0 stands for no selection and is ignored, so callers can pass selected_ as it is.
  void Uncheck(int32_t k) {
    if (k >= 1) SendMessageA(selectors_[static_cast<size_t>(k - 1)], BM_SETCHECK, BST_UNCHECKED, 0);
  }
  // Buttons that the mode doesn't have stay null and are skipped here, which spares the callers a
  // test of the mode.
  void Enable(HWND w, bool on) {
    if (w) EnableWindow(w, on);
  }
  int32_t RowOf(HWND focus) const;
  void ScrollTo(int32_t position);
  int32_t EditRow(int32_t k);
  void OpenEditDialog();
  void NewRecord();
  void Search();

  int32_t x_, y_;
  std::string title_;
  int32_t rows_, mode_ = 0;
  bool pageLimit_ = false;
  std::vector<DbDialogField> columns_;
  std::string editList_;
  HWND dialog_ = nullptr, scroll_ = nullptr;
  HWND first_ = nullptr, pageBack_ = nullptr, back_ = nullptr, forward_ = nullptr,
       pageForward_ = nullptr, last_ = nullptr;
  HWND closing_ = nullptr, ok2_ = nullptr, delete_ = nullptr, change_ = nullptr, new_ = nullptr,
       search_ = nullptr;
  // One entry per row, null in mode 0, so that the row number stays a valid index in every mode.
  std::vector<HWND> selectors_;
  std::vector<std::vector<HWND>> cells_;
  // Record number behind each row; a row past the last record repeats the number of the row above
  // it.
  std::vector<int32_t> rowRecords_;
  // top_ is the position of the first row in the table's present order, not a record number.
  // position_ is the one shown in the caption: top_ after a page is drawn, the chosen row's
  // position after a selection.
  int32_t top_ = 1, position_ = 1, selected_ = 0, width_ = 0;
  bool changed_ = false;
};

void BrowseDialog::Build() {
  // 20 pixels on the left for the row selectors and 28 on the right for the scroll bar. Two
  // columns of 100 give 48 + 206 = 254, which is then raised to 400, or to 520 in mode 3 for its
  // longer button row.
  width_ = 20 + 28;
  for (const auto& c : columns_) width_ += c.Width + 3;
  width_ = std::max(width_, mode_ == 3 ? 520 : 400);
  dialog_ = CreateDbDialog(x_, y_, width_, 21 * rows_ + 78, title_);
  if (!dialog_) return;
  std::vector<int32_t> left;
  int32_t c = 20;
  for (const auto& col : columns_) {
    left.push_back(c);
    CreateDbControl(dialog_, DbControl::Text, col.Caption, c, 2, col.Width, 16);
    c += col.Width + 3;
  }
  for (int32_t k = 1; k <= rows_; ++k) {
    // Row 3 starts at 22 + 42 = 64. EditRow repeats this sum and the column steps to lay its edit
    // fields over the cells, so the two must change together.
    const int32_t r = 22 + 21 * (k - 1);
    selectors_.push_back(mode_ >= 1 ? CreateDbControl(dialog_, DbControl::RowSelector, "", 0, r + 1, 14, 14)
                                    : nullptr);
    std::vector<HWND> row;
    for (size_t j = 0; j < columns_.size(); ++j) {
      const DbDialogField& col = columns_[j];
      row.push_back(CreateDbControl(dialog_, DbControl::Text, "", left[j] + 2, r + 2, col.Width, 18,
                                    FieldIsNumeric(col.Name)));
      HWND frame = CreateDbControl(dialog_, DbControl::GroupFrame, "", left[j], r - 8, col.Width + 4, 30);
      EnableWindow(frame, FALSE);
    }
    cells_.push_back(row);
  }
  rowRecords_.assign(static_cast<size_t>(rows_), 0);
  scroll_ = CreateDbControl(dialog_, DbControl::ScrollBar, "", width_ - 27, 22, 16, 21 * rows_);
  const int32_t b = 22 + 21 * rows_ + 4;
  first_ = CreateDbControl(dialog_, DbControl::Button, "|<", 24, b, 22, 22);
  pageBack_ = CreateDbControl(dialog_, DbControl::Button, "<<", 48, b, 22, 22);
  back_ = CreateDbControl(dialog_, DbControl::Button, "<", 72, b, 22, 22);
  forward_ = CreateDbControl(dialog_, DbControl::Button, ">", 96, b, 22, 22);
  pageForward_ = CreateDbControl(dialog_, DbControl::Button, ">>", 120, b, 22, 22);
  last_ = CreateDbControl(dialog_, DbControl::Button, ">|", 144, b, 22, 22);
  const int32_t w = width_;
  switch (mode_) {
    case 1:
      delete_ = CreateDbControl(dialog_, DbControl::Button, "&Löschen", w - 202, b, 60, 22);
      new_ = CreateDbControl(dialog_, DbControl::Button, "&Neu", w - 138, b, 60, 22);
      break;
    case 2:
      ok2_ = CreateDbControl(dialog_, DbControl::Button, "&Ok", w - 138, b, 60, 22);
      break;
    case 3:
      if (Table().IndexActive())
        search_ = CreateDbControl(dialog_, DbControl::Button, "&Suchen", w - 330, b, 60, 22);
      delete_ = CreateDbControl(dialog_, DbControl::Button, "&Löschen", w - 266, b, 60, 22);
      change_ = CreateDbControl(dialog_, DbControl::Button, "&Ändern", w - 202, b, 60, 22);
      new_ = CreateDbControl(dialog_, DbControl::Button, "&Neu", w - 138, b, 60, 22);
      break;
    default:
      break;
  }
  // Both act on a chosen row, so they stay disabled until there is one.
  Enable(delete_, false);
  Enable(change_, false);
  closing_ = CreateDbControl(dialog_, DbControl::Button, mode_ == 2 ? "&Abbruch" : "&Ok", w - 74, b, 60, 22);
}

// The highest position is the one that puts the last record in the bottom row: 50 records in 10
// rows give 1 to 41.
void BrowseDialog::SetRange() { SetScrollRange(scroll_, SB_CTL, 1, Count() - rows_ + 1, TRUE); }

// Reads the deletion mark of the current record, so the caller must have made row k's record
// current. Cells of a deleted record are disabled.
void BrowseDialog::ShowRowState(int32_t k) {
  const bool deleted = Table().Deleted();
  for (HWND cell : cells_[static_cast<size_t>(k - 1)]) EnableWindow(cell, !deleted);
}

void BrowseDialog::ShowPage(int32_t top) {
  // The order of the two limits matters: with fewer records than rows the first gives a value
  // below 1, which the second raises to 1.
  top = std::min(top, Count() - rows_ + 1);
  top = std::max(top, 1);
  top_ = position_ = top;
  Uncheck(selected_);
  selected_ = 0;
  Enable(delete_, false);
  Enable(change_, false);
  GoForDialog("*", top);
  for (int32_t k = 1; k <= rows_; ++k) {
    const int32_t record = Table().CurrentRecord();
    HWND selector = selectors_[static_cast<size_t>(k - 1)];
    // Moving on at the end yields the same record again, which marks the row as empty. With 3
    // records in 5 rows, row 4 repeats row 3; storing the number lets row 5 be recognised in the
    // same way.
    if (k > 1 && record == rowRecords_[static_cast<size_t>(k - 2)]) {
      rowRecords_[static_cast<size_t>(k - 1)] = record;
      Enable(selector, false);
    } else {
      for (size_t j = 0; j < columns_.size(); ++j) {
        std::string text = Trim(FieldTextForDialog(columns_[j].Name));
        if (FieldType(columns_[j].Name) == 'D' && !text.empty()) text = DateToDisplay(text);
        SetWindowTextA(cells_[static_cast<size_t>(k - 1)][j], text.c_str());
      }
      rowRecords_[static_cast<size_t>(k - 1)] = record;
      ShowRowState(k);
      Enable(selector, true);
    }
    GoForDialog(">", 1);
  }
}

int32_t BrowseDialog::RowOf(HWND focus) const {
  for (size_t k = 0; k < selectors_.size(); ++k)
    if (selectors_[k] && selectors_[k] == focus) return static_cast<int32_t>(k + 1);
  return 0;
}

// Whether row k shows a record of its own (not the repeat after the end).
void BrowseDialog::ScrollTo(int32_t position) {
  // Callers may pass positions outside the range, such as position_ - 1 on the first page: with a
  // range of 1 to 41, 0 becomes 1 and 60 becomes 41.
  int32_t low = 1, high = 1;
  GetScrollRange(scroll_, SB_CTL, &low, &high);
  position = std::max(low, std::min(position, high));
  SetScrollPos(scroll_, SB_CTL, position, TRUE);
  ShowPage(GetScrollPos(scroll_, SB_CTL));
}

void BrowseDialog::OpenEditDialog() {
  // The browse window takes no input while the edit dialog runs. It is enabled again before it is
  // activated, since a disabled window can't take input.
  EnableWindow(dialog_, FALSE);
  if (EditRecordDialog(x_ + 64, y_ + 64, title_, editList_, 1) == 1) {
    changed_ = true;
    ShowPage(GetScrollPos(scroll_, SB_CTL));
  } else {
    // Without a saved edit the range is set anew, because NewRecord may have added a record before
    // coming here.
    SetRange();
    ScrollTo(Table().IndexActive() ? 1 : Count());
  }
  EnableWindow(dialog_, TRUE);
  SetActiveWindow(dialog_);
}

void BrowseDialog::NewRecord() {
  DbfTable& t = Table();
  t.AppendRecord();
  t.BlankRecord();
  // The blank record is written before any editing, so it is in the table even if the edit dialog
  // is then left without saving.
  WriteCurrentRecord();
  if (mode_ == 3) {
    OpenEditDialog();
    return;
  }
  SetRange();
  ScrollTo(t.IndexActive() ? 1 : Count());
}

// Asks for a text and shows the page from the first record, in index
// order, whose first key field begins with it (from the first record when
// none does).
void BrowseDialog::Search() {
  DbfTable& t = Table();
  if (!t.IndexActive() || t.IndexCount() < 1) return;
  const std::string& expression = t.Index(1).Expression();
  // Only the part before the first plus sign counts: "NAME+CITY" searches NAME, and an expression
  // without a plus sign is taken whole.
  const std::string field = Trim(expression.substr(0, expression.find('+')));
  std::string answer;
  if (!RunInputDialog(MainWindow, "Suchbegriff oder Anfang des Suchbegriffes:", "Input", 0, 0, answer,
                      "Suche nach: " + field))
    return;
  answer = Trim(answer);
  if (answer.empty()) return;
  int32_t found = 1;
  GoForDialog("TOP", 1);
  // Counts positions while stepping in index order, because ScrollTo needs a position and not a
  // record number. The comparison is case-sensitive. A match at 45 of 50 records with 10 rows
  // shows page 41, with the match in its fifth row.
  for (int32_t position = 1; position <= Count(); ++position) {
    if (FieldTextForDialog(field).compare(0, answer.size(), answer) == 0) {
      found = position;
      break;
    }
    GoForDialog(">", 1);
    if (t.AtEnd()) break;
  }
  ScrollTo(found);
}

// Edits row k in place for a single event and returns 1 when the record was written or its
// deletion mark switched, which makes Run redraw the page. The scroll bar and the new button are
// off meanwhile, so the page can't move under the edit fields; finish restores them on each way
// out.
int32_t BrowseDialog::EditRow(int32_t k) {
  Enable(scroll_, false);
  Enable(new_, false);
  Enable(delete_, true);
  const auto finish = [this](int32_t result) {
    Enable(scroll_, true);
    Enable(new_, true);
    Enable(delete_, false);
    SetFocus(scroll_);
    return result;
  };
  const int32_t at = top_ + k - 1;
  if (at > Count()) {
    Uncheck(k);
    return finish(0);
  }
  Table().GoRecord(rowRecords_[static_cast<size_t>(k - 1)]);
  ReportDbaseWarning();
  const int32_t r = 22 + 21 * (k - 1);
  std::vector<HWND> edits;
  int32_t c = 20;
  for (size_t j = 0; j < columns_.size(); ++j) {
    const DbDialogField& col = columns_[j];
    edits.push_back(CreateDbControl(dialog_, DbControl::Edit, ControlText(cells_[static_cast<size_t>(k - 1)][j]),
                                    c, r, col.Width + 3, 23, FieldIsNumeric(col.Name)));
    c += col.Width + 3;
  }
  if (!edits.empty()) SetFocus(edits.front());
  HWND selector = selectors_[static_cast<size_t>(k - 1)];
  const int32_t key = WaitForDialogEvent();
  // Read before the edit fields are destroyed, since destroying the focused window takes the focus
  // away from it.
  HWND focus = GetFocus();
  int32_t result = 0;
  if (key == KeyEnter || key == KeyEscape || focus == selector) {
    // Each column is tried even after one is refused, so the user gets a hint for each bad value;
    // the record is written only if all were accepted.
    bool all = true;
    if (key == KeyEnter) {
      for (size_t j = 0; j < columns_.size(); ++j) {
        std::string text = Trim(ControlText(edits[j]));
        const std::string shown = text;
        if (FieldType(columns_[j].Name) == 'D' && !text.empty()) text = DateFromDisplay(text);
        if (PutFieldFromDialog(columns_[j].Name, text)) {
          SetWindowTextA(cells_[static_cast<size_t>(k - 1)][j], shown.c_str());
        } else {
          RaiseHint(Err::HintBadInput, columns_[j].Caption);
          all = false;
        }
      }
    }
    for (HWND e : edits) DestroyWindow(e);
    if (key == KeyEnter && all) {
      WriteCurrentRecord();
      result = 1;
    }
    Uncheck(k);
  } else if (focus == delete_) {
    if (Table().Deleted()) Table().Undelete();
    else Table().MarkDeleted();
    ReportDbaseWarning();
    for (HWND e : edits) DestroyWindow(e);
    ShowRowState(k);
    Uncheck(k);
    SetRange();
    result = 1;
  } else {
    for (HWND e : edits) DestroyWindow(e);
    if (int32_t row = RowOf(focus)) Uncheck(row);
  }
  return finish(result);
}

int32_t BrowseDialog::Run() {
  DbDialogSettings saved;
  Build();
  if (!dialog_) return 0;
  // The range must be set before the position, because Windows limits a scroll position to the
  // current range.
  SetRange();
  SetScrollPos(scroll_, SB_CTL, 1, TRUE);
  ShowPage(1);
  int32_t result = 0;
  for (;;) {
    const std::string caption =
        title_ + " [" + std::to_string(position_) + "/" + std::to_string(Count()) + "]";
    SetWindowTextA(dialog_, caption.c_str());
    if (!IsWindowVisible(dialog_)) ShowWindow(dialog_, SW_SHOWNORMAL);
    // Taken before the wait, during which the bar may move; the page limit below measures the move
    // from here.
    const int32_t previous = GetScrollPos(scroll_, SB_CTL);
    const int32_t key = WaitForDialogEvent();
    if (key == KeyEscape) break;
    HWND focus = GetFocus();
    // The page buttons move by one row less than a page, so one row stays in view: with 10 rows,
    // position 21 goes to 12 or 30. ScrollTo limits the results, so Count() ends on the last full
    // page.
    if (focus == first_) ScrollTo(1);
    else if (focus == back_) ScrollTo(position_ - 1);
    else if (focus == pageBack_) ScrollTo(position_ - rows_ + 1);
    else if (focus == forward_) ScrollTo(position_ + 1);
    else if (focus == pageForward_) ScrollTo(position_ + rows_ - 1);
    else if (focus == last_) ScrollTo(Count());
    else if (focus == closing_) break;
    else if (focus == ok2_ && ok2_) {
      // The selected row's record was made current when it was chosen, so its number is the
      // result; 0 means that no row was chosen.
      result = selected_ > 0 ? Table().CurrentRecord() : 0;
      break;
    } else if (focus == new_ && new_) {
      // The handle is tested along with the focus because GetFocus can return null, which would
      // equal a button that this mode doesn't have.
      NewRecord();
    } else if (focus == delete_ && delete_ && selected_ > 0) {
      // Reached in mode 3 only: mode 1 never sets selected_ and handles its delete button inside
      // EditRow.
      if (Table().Deleted()) Table().Undelete();
      else Table().MarkDeleted();
      ReportDbaseWarning();
      changed_ = true;
      ShowRowState(selected_);
    } else if (focus == change_ && change_ && selected_ > 0) {
      OpenEditDialog();
    } else if (focus == search_ && search_) {
      Search();
    } else if (focus == scroll_) {
      int32_t position = GetScrollPos(scroll_, SB_CTL);
      // With 10 rows, a drag from 11 to 40 is cut to 20 and one from 31 to 5 to 22; moves shorter
      // than a page stay as they are.
      if (pageLimit_ && position - previous >= rows_) position = previous + rows_ - 1;
      if (pageLimit_ && previous - position >= rows_) position = previous - rows_ + 1;
      Uncheck(selected_);
      selected_ = 0;
      SetScrollPos(scroll_, SB_CTL, position, TRUE);
      ShowPage(position);
    } else if (int32_t k = RowOf(focus); k > 0 && mode_ >= 1) {
      const bool hasRecord = top_ + k - 1 <= Count();
      if (mode_ == 1) {
        if (EditRow(k) > 0) {
          changed_ = true;
          ShowPage(GetScrollPos(scroll_, SB_CTL));
        }
      } else if (!hasRecord) {
        Uncheck(k);
      } else {
        if (selected_ != k) Uncheck(selected_);
        selected_ = k;
        SendMessageA(selectors_[static_cast<size_t>(k - 1)], BM_SETCHECK, BST_CHECKED, 0);
        // Makes the chosen record current for the later Ok, delete or change button, as drawing
        // the page left the table elsewhere.
        Table().GoRecord(rowRecords_[static_cast<size_t>(k - 1)]);
        ReportDbaseWarning();
        position_ = top_ + k - 1;
        if (mode_ == 3) {
          Enable(delete_, true);
          Enable(change_, true);
        }
      }
    }
  }
  DestroyWindow(dialog_);
  // A change outranks the picked record, but the two don't meet: nothing in mode 2 sets changed_.
  return changed_ ? 1 : result;
}

}  // namespace

void FnDbBrowse(TFunctionCall& call) {
  call.FunctionFound = true;
  ClearDbaseErrors();
  const int32_t x = ReadIntArg(call, ',');
  const int32_t y = ReadIntArg(call, ',');
  const std::string title = ReadStringArg(call, ',');
  const int32_t rows = ReadIntArg(call, ',');
  const std::string list = ReadStringArg(call, ',');
  const int32_t mode = ReadIntArg(call, ')');
  // Tested only after all six arguments are read, so the call's text is consumed to its closing
  // parenthesis even when there is no table and the result is 0.
  if (!RequireCurrentTable()) return SetIntResult(0);
  BrowseDialog dialog(x, y, title, rows, list, mode);
  SetIntResult(dialog.Run());
}
