// Unit test of the text that a background thread publishes: a reader on
// another thread sees only whole texts.
#include "builtins/background_state.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(BackgroundState, DownloadTextIsHandedOverWhole) {
  const std::string shortText(10, 'a'), longText(100000, 'b');
  std::atomic<bool> done{false};
  std::thread writer([&] {
    for (int i = 0; i < 2000; ++i) DownloadText.Set(i % 2 ? longText : shortText);
    done = true;
  });
  int reads = 0;
  while (!done) {
    const std::string seen = DownloadText.Get();
    ASSERT_TRUE(seen.empty() || seen == shortText || seen == longText);
    ++reads;
  }
  writer.join();
  EXPECT_GT(reads, 0);
  DownloadText.Set("");
}

}  // namespace
