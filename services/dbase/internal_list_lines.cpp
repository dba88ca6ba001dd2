// The internal string list as the memo routines' list of lines.
#include "gui/string_list.h"
#include "services/dbase/memo_lines.h"

namespace {

class InternalList final : public MemoLines {
 public:
  void Clear() override { ClearListItems(); }
  void Add(const std::string& line) override { AddListItem(line); }
  int32_t Count() const override { return ListTop + 1; }
  std::string Get(int32_t index) const override { return GetListItem(index); }
};

}  // namespace

MemoLines& InternalListLines() {
  static InternalList list;
  return list;
}
