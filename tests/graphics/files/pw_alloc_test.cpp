#include "graphics/files/pw_alloc.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

// A heap that counts the blocks it holds.
int g_held = 0;
void* CountedAlloc(std::size_t bytes) {
  ++g_held;
  return std::malloc(bytes);
}
void* CountedResize(void* block, std::size_t bytes) { return std::realloc(block, bytes); }
void CountedRelease(void* block) {
  --g_held;
  std::free(block);
}
const PwHeap kCounted = {CountedAlloc, CountedResize, CountedRelease};

// Blocks go back to the heap they came from, whichever is installed when
// they are resized or freed; a heap that refuses leaves the block as it was.
TEST(PwAllocTest, EachBlockGoesBackToItsOwnHeap) {
  g_held = 0;
  void* plain = PwAlloc(16);
  PwSetHeap(&kCounted);
  auto* counted = static_cast<char*>(PwAlloc(8));
  ASSERT_NE(counted, nullptr);
  EXPECT_EQ(g_held, 1);
  std::memcpy(counted, "counted", 8);
  PwSetHeap(nullptr);
  counted = static_cast<char*>(PwResize(counted, 1 << 16));
  ASSERT_NE(counted, nullptr);
  EXPECT_STREQ(counted, "counted");
  PwFree(plain);
  EXPECT_EQ(g_held, 1);
  PwFree(counted);
  EXPECT_EQ(g_held, 0);
  void* fresh = PwResize(nullptr, 4);  // from the heap in force: the C library's
  PwFree(fresh);
  EXPECT_EQ(g_held, 0);
  EXPECT_EQ(PwAlloc(static_cast<std::size_t>(-1)), nullptr);
}

}  // namespace
