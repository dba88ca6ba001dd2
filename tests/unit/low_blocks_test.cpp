// The low-block allocator, the writable-range check and the block handling
// of area records.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/area_record.h"
#include "core/arrays.h"
#include "core/low_blocks.h"

namespace {

char* At(uint32_t block) { return reinterpret_cast<char*>(uintptr_t(block)); }

TEST(LowBlocks, BlocksAreLowZeroFilledAndResizeKeepsTheirBytes) {
  for (int64_t size : {0, 1, 100, 70000}) {
    const uint32_t block = AllocateLowBlock(size);
    ASSERT_NE(block, 0u) << size;
    EXPECT_LT(block, 0x80000000u);
    EXPECT_EQ(std::string(At(block), size_t(size)), std::string(size_t(size), '\0'));
    EXPECT_EQ(LowBlockSize(block), size);
    EXPECT_TRUE(FreeLowBlock(block));
  }
  const uint32_t block = AllocateLowBlock(100);
  std::memset(At(block), 'x', 100);
  const uint32_t grown = ResizeLowBlock(block, 200000);
  ASSERT_NE(grown, 0u);
  EXPECT_LT(grown, 0x80000000u);
  EXPECT_EQ(std::string(At(grown), 100), std::string(100, 'x'));
  EXPECT_FALSE(IsLowBlock(block) && block != grown);
  const uint32_t shrunk = ResizeLowBlock(grown, 10);
  EXPECT_EQ(std::string(At(shrunk), 10), std::string(10, 'x'));
  EXPECT_EQ(LowBlockSize(shrunk), 10);
  EXPECT_TRUE(FreeLowBlock(shrunk));
}

TEST(LowBlocks, OnlyLiveBlocksAreResizedOrFreed) {
  const uint32_t block = AllocateLowBlock(16);
  EXPECT_TRUE(FreeLowBlock(block));
  EXPECT_FALSE(FreeLowBlock(block));  // never twice
  EXPECT_FALSE(FreeLowBlock(4096));
  EXPECT_EQ(ResizeLowBlock(4096, 10), 0u);
  EXPECT_EQ(ResizeLowBlock(block, 10), 0u);
  EXPECT_EQ(AllocateLowBlock(-1), 0u);
  const uint32_t live = AllocateLowBlock(16);
  EXPECT_EQ(ResizeLowBlock(live, -5), 0u);
  EXPECT_EQ(LowBlockSize(live), 16);
  FreeLowBlock(live);
}

TEST(LowBlocks, WritableRangeIsBoundedByTheBlockOrByCommittedMemory) {
  const uint32_t block = AllocateLowBlock(16);
  EXPECT_TRUE(IsWritableRange(block, 16));
  EXPECT_TRUE(IsWritableRange(block + 8, 8));
  EXPECT_FALSE(IsWritableRange(block, 17));
  EXPECT_FALSE(IsWritableRange(block + 12, 8));
  EXPECT_FALSE(IsWritableRange(4096, 4));
  EXPECT_FALSE(IsWritableRange(0, 1));
  FreeLowBlock(block);

  // Memory above 4 GiB is judged by its pages; read-only pages refuse.
  void* high = VirtualAlloc(nullptr, 65536, MEM_RESERVE | MEM_COMMIT | MEM_TOP_DOWN, PAGE_READWRITE);
  ASSERT_NE(high, nullptr);
  const uint64_t address = reinterpret_cast<uintptr_t>(high);
  EXPECT_GT(address, 0xFFFFFFFFull);
  EXPECT_TRUE(IsWritableRange(address, 65536));
  EXPECT_FALSE(IsWritableRange(address + 65000, 1000));
  DWORD old = 0;
  VirtualProtect(high, 4096, PAGE_READONLY, &old);
  EXPECT_FALSE(IsWritableRange(address, 4));
  EXPECT_TRUE(IsReadableRange(address, 4));
  VirtualFree(high, 0, MEM_RELEASE);
}

// The checks of a range in a block whose start the caller knows answer as
// the register does, also after the block was resized, moved or freed and
// for a start that is no block (an address inside another block).
TEST(LowBlocks, RangeChecksInAKnownBlockAnswerAsTheRegister) {
  uint32_t block = AllocateLowBlock(20);  // room for 32
  const uint32_t large = AllocateLowBlock(70000);
  ASSERT_NE(block, 0u);
  ASSERT_NE(large, 0u);
  auto same = [&](const char* when) {
    struct Case {
      uint32_t start;
      uint64_t address, length;
    };
    const Case cases[] = {{block, block, 4},           {block, block + 16, 4},
                          {block, block + 18, 4},      {block, block + 30, 4},
                          {block, block + 4, 0},       {block + 4, block + 4, 8},
                          {block + 4, block + 20, 8},  {large, large, 4},
                          {large, large + 69996, 4},   {large, large + 69998, 4},
                          {large, large + 73724, 8},   {0, 8, 4}};
    for (const Case& c : cases) {
      EXPECT_EQ(IsReadableInBlock(c.start, c.address, c.length), IsReadableRange(c.address, c.length))
          << when << " read " << c.address - c.start << "+" << c.length;
      EXPECT_EQ(IsWritableInBlock(c.start, c.address, c.length), IsWritableRange(c.address, c.length))
          << when << " write " << c.address - c.start << "+" << c.length;
    }
  };
  same("fresh");
  EXPECT_TRUE(IsWritableInBlock(block, block + 16, 4));
  EXPECT_FALSE(IsWritableInBlock(block, block + 18, 4));
  EXPECT_TRUE(IsReadableInBlock(block, block + 18, 4));
  ASSERT_EQ(ResizeLowBlock(block, 8), block);  // in place: the size bounds writes
  same("shrunk");
  EXPECT_FALSE(IsWritableInBlock(block, block + 8, 4));
  const uint32_t old = block;
  block = ResizeLowBlock(block, 100);  // moved to a larger class
  ASSERT_NE(block, old);
  EXPECT_EQ(IsWritableInBlock(old, old, 4), IsWritableRange(old, 4));
  same("moved");
  FreeLowBlock(large);  // its own reservation is given back
  same("large freed");
  EXPECT_FALSE(IsReadableInBlock(large, large, 4));
  EXPECT_FALSE(IsWritableInBlock(large, large, 4));
  FreeLowBlock(block);
  same("freed");
}

// With many blocks live at once (an array of tens of thousands of
// elements, among them large blocks of their own reservations, whose starts
// lie far apart), and after every other one was freed, resized in place or
// moved, each block's range checks still answer as the register does.
TEST(LowBlocks, RangeChecksAnswerAsTheRegisterForManyBlocks) {
  std::vector<uint32_t> blocks;
  for (int i = 0; i < 40000; ++i)
    blocks.push_back(AllocateLowBlock(i % 100 == 0 ? 70000 : 20 + i % 3 * 20));
  auto same = [&](const char* when) {
    int differing = 0;
    for (uint32_t block : blocks)
      for (uint64_t offset : {0, 16, 28, 60})
        if (IsReadableInBlock(block, block + offset, 4) != IsReadableRange(block + offset, 4) ||
            IsWritableInBlock(block, block + offset, 4) != IsWritableRange(block + offset, 4))
          ++differing;
    EXPECT_EQ(differing, 0) << when;
  };
  same("allocated");
  for (size_t i = 0; i < blocks.size(); i += 2) {
    switch (i / 2 % 3) {
      case 0: FreeLowBlock(blocks[i]); break;
      case 1: ASSERT_EQ(ResizeLowBlock(blocks[i], 4), blocks[i]); break;
      default: blocks[i] = ResizeLowBlock(blocks[i], 100); break;
    }
  }
  same("freed, shrunk and moved");
  for (uint32_t block : blocks) FreeLowBlock(block);
  same("all freed");
}

TEST(AreaRecords, CopiesNeverShareABlock) {
  Bereich source;
  ASSERT_TRUE(CreateElementBlock('s', 12, 3, source));
  std::memcpy(At(source.Address), "abcdefghijkl", 12);
  Bereich copy;
  ASSERT_TRUE(CopyAreaRecord(source, copy));
  EXPECT_NE(copy.Address, source.Address);
  EXPECT_EQ(copy.FreeBlock, copy.Address);
  EXPECT_EQ(copy.Kind, 's');
  EXPECT_EQ(copy.Size, 12);
  EXPECT_EQ(copy.StructIndex, 3);
  EXPECT_EQ(std::string(At(copy.Address), 12), "abcdefghijkl");
  ReleaseAreaBlock(source);
  EXPECT_EQ(source.Kind, ' ');
  EXPECT_TRUE(IsLowBlock(copy.Address));
  EXPECT_EQ(std::string(At(copy.Address), 12), "abcdefghijkl");

  // A record that only refers to a block hands on the reference, not a
  // claim on the block.
  Bereich parameter = copy;
  parameter.FreeBlock = 0;
  Bereich second;
  ASSERT_TRUE(CopyAreaRecord(parameter, second));
  EXPECT_EQ(second.Address, copy.Address);
  EXPECT_EQ(second.FreeBlock, 0u);
  ReleaseAreaBlock(second);
  EXPECT_TRUE(IsLowBlock(copy.Address));
  ReleaseAreaBlock(copy);
}

TEST(AreaRecords, NewElementsFollowTheArrayTemplate) {
  TVarArr array;
  array.ElemKind = 'b';
  array.ElemSize = 16;
  array.ElemStruct = -1;
  Bereich a, b;
  ASSERT_TRUE(CreateElementBlock(array, a));
  ASSERT_TRUE(CreateElementBlock(array, b));
  EXPECT_NE(a.Address, b.Address);
  EXPECT_EQ(a.Size, 16);
  EXPECT_EQ(a.StructIndex, -1);
  EXPECT_EQ(std::string(At(a.Address), 16), std::string(16, '\0'));
  ReleaseAreaBlock(a);
  ReleaseAreaBlock(b);

  array.ElemSize = 0;  // no size yet: a record without a block
  Bereich empty;
  ASSERT_TRUE(CreateElementBlock(array, empty));
  EXPECT_EQ(empty.Address, 0u);
  EXPECT_EQ(empty.Kind, 'b');
}

}  // namespace
