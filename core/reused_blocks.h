// Blocks that calls nest in (argument blocks, activation states, function
// calls), taken from a pool in stack order and kept for reuse: the texts in
// a block keep their storage, so a warmed-up call allocates nothing. The
// holder resets what it takes.
#pragma once
#include <cstddef>
#include <deque>

template <typename T>
class TReusedBlock {
 public:
  TReusedBlock() {
    const size_t index = Used()++;
    std::deque<T>& pool = Pool();
    if (pool.size() <= index) pool.emplace_back();
    // Adding at the end of a deque leaves its elements where they are, so
    // the block's address holds for as long as it is taken.
    block_ = &pool[index];
  }
  ~TReusedBlock() { --Used(); }
  TReusedBlock(const TReusedBlock&) = delete;
  TReusedBlock& operator=(const TReusedBlock&) = delete;

  T& operator*() { return *block_; }
  T* operator->() { return block_; }

 private:
  // A deque: blocks taken earlier stay where they are while later ones are added.
  static std::deque<T>& Pool() {
    static std::deque<T> pool;
    return pool;
  }
  static size_t& Used() {
    static size_t used = 0;
    return used;
  }
  T* block_;
};
