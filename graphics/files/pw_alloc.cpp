/*
 * Prefixes every block with a header recording the heap that made it, so that PwResize and PwFree
 * go back to that heap even after PwSetHeap has switched the current one. PwAlloc asks the current
 * heap for header plus bytes and returns the address just past the header. PwResize and PwFree
 * step back one header to find it.
 */
#include "graphics/files/pw_alloc.h"

#include <cstdint>
#include <cstdlib>

namespace {

// A zero-byte request asks for one byte, so that success never comes back as a null pointer, which
// callers read as failure.
void* CAlloc(std::size_t bytes) { return std::malloc(bytes ? bytes : 1); }
void* CResize(void* block, std::size_t bytes) { return std::realloc(block, bytes ? bytes : 1); }
void CRelease(void* block) { std::free(block); }

const PwHeap kCHeap = {CAlloc, CResize, CRelease};

const PwHeap*& Current() {
  static const PwHeap* heap = &kCHeap;
  return heap;
}

// In front of every block: the heap it came from, at the alignment any
// block needs.
union Head {
  const PwHeap* heap;
  std::max_align_t align;
};

Head* HeadOf(void* block) { return static_cast<Head*>(block) - 1; }

}  // namespace

void PwSetHeap(const PwHeap* heap) { Current() = heap != nullptr ? heap : &kCHeap; }

void* PwAlloc(std::size_t bytes) {
  if (bytes > SIZE_MAX - sizeof(Head)) return nullptr;
  const PwHeap* heap = Current();
  auto* head = static_cast<Head*>(heap->alloc(sizeof(Head) + bytes));
  if (head == nullptr) return nullptr;
  head->heap = heap;
  return head + 1;
}

void* PwResize(void* block, std::size_t bytes) {
  if (block == nullptr) return PwAlloc(bytes);
  if (bytes > SIZE_MAX - sizeof(Head)) return nullptr;
  Head* head = HeadOf(block);
  const PwHeap* heap = head->heap;
  auto* moved = static_cast<Head*>(heap->resize(head, sizeof(Head) + bytes));
  if (moved == nullptr) return nullptr;
  moved->heap = heap;
  return moved + 1;
}

void PwFree(void* block) {
  if (block == nullptr) return;
  Head* head = HeadOf(block);
  head->heap->release(head);
}
