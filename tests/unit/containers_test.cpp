// Unit tests of the imported-function table and the program's queues and lists.
#include <gtest/gtest.h>

#include "core/imported_functions.h"
#include "exec/program_queues.h"

TEST(ImportedFunctions, FindAndSort) {
  TNumTable t;
  // Find returns 0 for a missing name, so a stored value of 0 would look the same.
  EXPECT_EQ(t.Find("x"), 0);
  t.Add("Beep", 1);
  t.Sort();
  EXPECT_EQ(t.Entry(0).Name, "Beep");
  t.Add("MessageBoxA", 2);
  t.Add("abc", 3);
  t.Add("Beep", 4);
  t.Add("\xE4x", 5);
  t.Add("Bee", 6);
  t.Sort();
  // Bytes compare unsigned, a prefix is the smaller name.
  std::vector<std::string> order;
  for (int i = 0; i < t.Count(); ++i) order.push_back(t.Entry(i).Name);
  EXPECT_EQ(order, (std::vector<std::string>{"Bee", "Beep", "Beep", "MessageBoxA", "abc", "\xE4x"}));
  EXPECT_EQ(t.Find("abc"), 3);
  EXPECT_EQ(t.Find("ABC"), 0);
  EXPECT_EQ(t.Find("nothing"), 0);
  // Both "Beep" entries stay in the table, and the test leaves open which of them Find meets.
  int64_t beep = t.Find("Beep");
  EXPECT_TRUE(beep == 1 || beep == 4);
  // The new entry is found without another call of Sort, and its value, wider than 32 bits, comes
  // back whole.
  t.Add("Big", int64_t(0x7FF812345678));
  EXPECT_EQ(t.Find("Big"), int64_t(0x7FF812345678));
}

TEST(ProgramQueues, MessageQueueIsFifo) {
  TMsgStack q;
  for (uint32_t i = 1; i <= 3; ++i) q.Push(TUMessage{i, i * 10, 0, 0});
  TUMessage m;
  for (uint32_t i = 1; i <= 3; ++i) {
    q.Pop(m);
    EXPECT_EQ(m.Window, i);
  }
  // Pop on an empty queue leaves its argument untouched, so the 99 must survive.
  m.Window = 99;
  q.Pop(m);
  EXPECT_EQ(m.Window, 99u);
  EXPECT_EQ(q.Count(), 0);
}

TEST(ProgramQueues, PaintStackAndSubclassTable) {
  TPaintStack s;
  s.Push(TUPaint{1, 2, 3});
  s.Push(TUPaint{4, 5, 6});
  TUPaint p;
  // Bottom reads the oldest entry without removing it, while Pop takes the newest, so one entry
  // remains.
  s.Bottom(p);
  EXPECT_EQ(p.DrawContext, 1u);
  s.Pop(p);
  EXPECT_EQ(p.DrawContext, 4u);
  EXPECT_EQ(s.Count(), 1);

  TProcStack procs;
  EXPECT_EQ(procs.FindOldProc(7), 0u);
  procs.AddOldProc(7, 100);
  // A second entry for the same window does not displace the first: the lookup still gives 100.
  procs.AddOldProc(7, 200);
  EXPECT_EQ(procs.FindOldProc(7), 100u);
}

TEST(ProgramQueues, ThreadList) {
  ZThreadList t;
  EXPECT_EQ(t.GetValue(5), 0u);
  EXPECT_EQ(t.GetName(5), "");
  t.SetValueAndName(5, 50, "MUSIC");
  t.SetValue(6, 60);
  // Setting a value again keeps the entry's name and adds no second entry.
  t.SetValue(5, 55);
  EXPECT_EQ(t.GetValue(5), 55u);
  EXPECT_EQ(t.GetName(5), "MUSIC");
  EXPECT_EQ(t.GetName(6), "");
  EXPECT_EQ(t.Count(), 2);
}
