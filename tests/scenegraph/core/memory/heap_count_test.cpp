// The count of the bytes held: every way a block is made and given back
// (sized and unsized deletes, arrays, the C-style blocks and their resizes,
// small blocks and those the C library may map apart) leaves the count as
// it found it, and a counted block is the C library's own, with nothing in
// front of it.
#include <gtest/gtest.h>

#include <cstddef>
#include <new>

#include "scenegraph/core/memory/heap_count.h"

#if defined(_WIN32) || defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

size_t LibrarySize(void* p) {
#if defined(_WIN32)
  return _msize(p);
#else
  return malloc_usable_size(p);
#endif
}

const size_t kSizes[] = {0,     1,     24,    100,    4096,   65535,
                         65536, 65537, 70000, 131072, 200000, size_t(3) << 20};

TEST(HeapCount, EveryWayBackLeavesTheCountAsItWas) {
  for (size_t n : kSizes) {
    SCOPED_TRACE(n);
    const size_t start = KsHeapHeld();
    // Sized delete, as the compiler calls it for a known type.
    void* sized = ::operator new(n);
    EXPECT_GT(KsHeapHeld(), start + n / 2);
    ::operator delete(sized, n);
    EXPECT_EQ(KsHeapHeld(), start);
    // Unsized: arrays of plain values, and the library's own code.
    char* array = new char[n];
    ::operator delete[](array);
    EXPECT_EQ(KsHeapHeld(), start);
    void* plain = ::operator new(n, std::nothrow);
    ::operator delete(plain);
    EXPECT_EQ(KsHeapHeld(), start);
    // C-style blocks resized across every size.
    void* block = KsHeapAlloc(n);
    ASSERT_NE(block, nullptr);
    for (size_t m : kSizes) {
      block = KsHeapResize(block, m);
      ASSERT_NE(block, nullptr) << m;
    }
    KsHeapFree(block);
    EXPECT_EQ(KsHeapHeld(), start);
  }
}

// No header of the count's own in front of a block: the C library knows
// it as the block it made, of at least the size asked for.
TEST(HeapCount, ACountedBlockIsTheLibrarysOwn) {
  for (size_t n : {size_t(1), size_t(100), size_t(70000)}) {
    void* p = ::operator new(n);
    EXPECT_GE(LibrarySize(p), n);
    EXPECT_LT(LibrarySize(p), n + 4096);
    ::operator delete(p, n);
    void* c = KsHeapAlloc(n);
    EXPECT_GE(LibrarySize(c), n);
    EXPECT_LT(LibrarySize(c), n + 4096);
    KsHeapFree(c);
  }
}

}  // namespace
