// Blocks that calls nest in (argument blocks, activation states, function
// calls), taken from a pool in stack order and kept for reuse: the texts in
// a block keep their storage, so a warmed-up call allocates nothing. The
// holder resets what it takes.
#pragma once
#include <cstddef>
#include <memory>
#include <vector>

template <typename T>
class TReusedBlock {
 public:
  TReusedBlock() {
    const size_t index = Used()++;
    std::vector<std::unique_ptr<T>>& pool = Pool();
    if (pool.size() <= index) pool.push_back(std::make_unique<T>());
    block_ = pool[index].get();
  }
  ~TReusedBlock() { --Used(); }
  TReusedBlock(const TReusedBlock&) = delete;
  TReusedBlock& operator=(const TReusedBlock&) = delete;

  T& operator*() { return *block_; }
  T* operator->() { return block_; }

 private:
  // Each block in a place of its own: blocks taken earlier stay where they
  // are while later ones are added.
  static std::vector<std::unique_ptr<T>>& Pool() {
    static std::vector<std::unique_ptr<T>> pool;
    return pool;
  }
  static size_t& Used() {
    static size_t used = 0;
    return used;
  }
  T* block_;
};
