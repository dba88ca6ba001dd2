// Block matching of the coding pass: the partner line of every block
// statement, found for the whole program at once with a stack of open
// blocks per kind of block. The runtime jumps by the line target this gives
// instead of searching.
#pragma once
#include <cstdint>
#include <string>

namespace Compiler {

// Matches the blocks of the program lines 1..LineCount; FindBlockTarget
// answers from this until the next call. Linear in the program's length.
void MatchBlocks();

// The line target of the block statement with this keyword (IF, IFNOT,
// ELSEIF, ELSE, CASEOF, OTHERWISE, WHILE, WHILENOT, WHILELOOP, FOR, FOREACH,
// BREAK, PROC, SUBPROC, ERRORPROC, SUBCLASSPROC) at line `line`. A missing
// partner is the statement's compile error.
uint32_t FindBlockTarget(const std::string& keyword, int32_t line);

}  // namespace Compiler
