// Rows and columns of list-view controls from plain texts: a column
// definition "title;format;width;title;format;width;..." and a row whose
// fields are joined by a separator. The SQL result output writes result sets
// into list views with them.
#pragma once
#include <cstdint>
#include <string>

// Removes all items and columns of the list view and adds the columns of the
// definition (format 0 left, 1 right; width in pixels; an empty format or
// width keeps the previous column's; error 200 for one that is no number).
void SetListViewColumns(int64_t listView, const std::string& definition);

// Appends one item: the first field as the item, every field as its
// column's text. Returns the new item's index, -1 when the insert fails.
int32_t AddListViewRow(int64_t listView, const std::string& row, const std::string& separator);
