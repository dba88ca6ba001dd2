// The words and roles of the block statements' forward scans, from
// block_scans.def: IF_SCAN, ELSE_SCAN, ... each an array of TScanWord.
#pragma once
#include <cstdint>
#include <span>

enum class ScanRole : uint8_t {
  Open,     // a nested block begins: the depth rises
  Close,    // the partner at depth 0, else the depth falls
  Partner,  // the partner, counted only at depth 0
};

// One word of a scan.
struct TScanWord {
  const char* Word;
  ScanRole Role;
};

#define OPEN(word) TScanWord{word, ScanRole::Open},
#define CLOSE(word) TScanWord{word, ScanRole::Close},
#define PARTNER(word) TScanWord{word, ScanRole::Partner},
#define BLOCK_SCAN(id, words) inline constexpr TScanWord id##_SCAN[] = {words};
#include "core/codes/block_scans.def"
