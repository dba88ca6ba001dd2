// Block matching of the coding pass: the partner line of a block statement,
// found by scanning the program lines after it with a nesting count. The
// runtime jumps by the line target this gives instead of searching.
#pragma once
#include <cstdint>
#include <string>

namespace Compiler {

// The line target of the block statement with this keyword (IF, IFNOT,
// ELSEIF, ELSE, CASEOF, OTHERWISE, WHILE, WHILENOT, WHILELOOP, FOR, FOREACH,
// BREAK, PROC, SUBPROC, ERRORPROC, SUBCLASSPROC) at line `line`. A missing
// partner is the statement's compile error.
uint32_t FindBlockTarget(const std::string& keyword, int32_t line);

}  // namespace Compiler
