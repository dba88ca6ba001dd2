// Appending a row to a list control or the internal list, and the report-view
// list view with columns (the grid) that CREATE.GRIDBOX makes.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

// By the control's kind: a list view gets a row (fields cut at separator) and
// the new index (-1 on failure); a list box or combo box the whole text and
// its index (or LB_ERR / CB_ERR); handle 0 appends to the internal list and
// gives 1, or 0 when the list is full. Any other handle raises error 280 and
// gives -1.
int32_t AddItemToControl(int64_t control, const std::string& row, const std::string& separator);

// A report-view list view with grid lines and full-row selection and the
// columns of the definition. Flag bit 0 sorts ascending, bit 1 allows a
// multiple selection.
HWND CreateGridBox(HWND parent, const std::string& definition, int32_t flags, int32_t id, int x,
                   int y, int w, int h);
