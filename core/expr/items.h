// Prepared list items: the items of a statement's argument text, each read
// into a prepared expression the first time a handler evaluates it, and
// evaluated from that reading on later runs. A handler reads its arguments
// with EvalParam off the front of StatementArgs, often after taking a name,
// a relation or a "#n," off it first; an item is known by where in the
// argument text StatementArgs then begins, so every handler gets the
// prepared forms without knowing of them. The outcome is what EvalParam gives from the text:
// EvalResult, its delimiter, StatementArgs, LastItemFlag and OperandName.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/evaluator.h"
#include "core/expr/entry_points.h"

struct TPreparedItem {
  size_t Start = 0;      // where in the argument text the item begins
  char Terminator = TermListItem;  // the terminator its evaluation was asked for
  size_t Length = 0;     // its characters up to the separator or the end
  TPreparedExpression Expression;  // unusable: EvalParam's reading evaluates it
};

// The subscripts of an array name a handler hands ParseIndex at the
// statement's level (the target of an assignment, a name INPUT reads into),
// known by the name as written.
struct TPreparedTarget {
  std::string Name;
  TPreparedOperand Subscripts;  // unusable (no parts): EvalParam's reading reads them
  bool Usable = false;
};

struct TPreparedItems {
  const TExpressionSyntax* Syntax = &SourceSyntax;
  std::string List;  // the argument text as the handler receives it
  // Each in its own block: an item stays where it is while code the
  // statement runs reads further items of the same line.
  std::vector<std::unique_ptr<TPreparedItem>> Items;
  std::vector<std::unique_ptr<TPreparedTarget>> Targets;

  // Starts over with another argument text.
  void Reset(const std::string& list, const TExpressionSyntax& syntax);
};

// The items of the statement now running, set by the executor before its
// handler runs and cleared after it; null when it has none. Only an
// evaluation at the statement's own nesting level reads them.
extern TPreparedItems* StatementItems;
extern int32_t StatementItemsNesting;

// Marks the statement's items for the handler about to run.
inline void BeginStatementItems(TPreparedItems* items) {
  StatementItems = items;
  StatementItemsNesting = items ? EvalNesting : 0;
}

// Keeps the statement's items and their level while code in between marks
// items of its own, and gives them back when it ends, also when an
// exception leaves it.
class TStatementItemsSave {
 public:
  TStatementItemsSave() : items_(StatementItems), nesting_(StatementItemsNesting) {}
  ~TStatementItemsSave() {
    StatementItems = items_;
    StatementItemsNesting = nesting_;
  }
  TStatementItemsSave(const TStatementItemsSave&) = delete;
  TStatementItemsSave& operator=(const TStatementItemsSave&) = delete;

 private:
  TPreparedItems* const items_;
  const int32_t nesting_;
};

// What became of an item at the front of StatementArgs.
enum class ItemRun : uint8_t {
  Ran,      // evaluated from its prepared form
  NoItem,   // the statement's items do not apply here
  Refused,  // its form cannot stand for the text: the text must be read
};

// Evaluates the item at the front of StatementArgs from its prepared form,
// as EvalParam(params, t, mode) would from the text; literal gets what
// EvalParam returns. Having done nothing when there is no such item, its
// form cannot stand for the text (a terminator or mode it does not take, a
// name not found) or the statement's items do not apply here. With
// textsMayWait the texts of a number are left waiting (see
// EvalParamLeavingTexts).
ItemRun EvalStatementItem(const TParStack& params, char t, int mode, bool& literal,
                          bool textsMayWait = false);

// The same for an expression read off StatementArgs now, in the executor's
// syntax, and kept for this evaluation only. False, having done nothing,
// when the form cannot run now: too little room for it (see
// EvalShallowItem), or nothing to read.
bool EvalReadItem(const TParStack& params, char t, int mode, bool& literal,
                  bool textsMayWait = false);

// The same for a reading that runs wherever the evaluation's own checks let
// one start (see PrepareListItem's shallow reading): every evaluation it
// nests starts through EvalParam, with its checks, and every operator it
// pushes checks the room. Returns what EvalParam returns.
bool EvalShallowItem(const TParStack& params, char t, int mode, bool textsMayWait = false);

// ParseIndex(params, name, info) at the statement's own level from the
// prepared form of the name's subscripts: info, EvalResult and the name cut
// back to the array's as ParseIndex leaves them. False, having done
// nothing, when the statement's items do not apply here or the form cannot
// stand for the text.
bool EvalStatementSubscripts(const TParStack& params, std::string& name, TArrInfo& info);
