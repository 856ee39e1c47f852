/*
 * Implements the parse arena's block handling: a new block is made only when both the process-wide
 * byte budget and the allowance of the read under way leave room for it. Each block's capacity is
 * added to the shared held count when it is made and taken off when it is deleted. Blocks are
 * aligned to kGranularity, pushed onto the front of the list that asked, and freed only with the
 * whole heap.
 */
#include <algorithm>
#include <initializer_list>
#include <new>

#include "scenegraph/core/reading/local_heap.h"
#include "scenegraph/core/reading/read_allowance.h"

namespace {
KsClassRecord* g_heapRecord = nullptr;
KsClassRecord* g_blockRecord = nullptr;

const std::align_val_t kAlign{KsLocalHeap::kGranularity};

// Shared by every arena in the process, which is why blocks charge and refund it themselves.
struct HeapBudget {
  size_t limit = 0;  // 0: none
  size_t held = 0;
};
HeapBudget& Budget() {
  static HeapBudget budget;
  return budget;
}
}  // namespace

void KsSetLocalHeapLimit(size_t bytes) { Budget().limit = bytes; }
size_t KsLocalHeapBytes() { return Budget().held; }

KsLocalHeapLst::KsLocalHeapLst() {
  KsClassManager::Ensure(&g_blockRecord, "KsLocalHeapLst", KsObject::ClassRecord());
}

KsLocalHeapLst::~KsLocalHeapLst() {
  if (data) {
    ::operator delete(data, kAlign);
    // Refunds exactly what TakeNewBlock charged, so the count stays balanced.
    Budget().held -= (size_t)capacity;
  }
}

const char* KsLocalHeapLst::GetClassName() const { return "KsLocalHeapLst"; }

KsClassRecord* KsLocalHeapLst::GetClassInfo() const { return g_blockRecord; }

KsLocalHeap::KsLocalHeap() {
  KsClassManager::Ensure(&g_heapRecord, "KsLocalHeap", KsObject::ClassRecord());
}

KsLocalHeap::~KsLocalHeap() {
  for (KsLocalHeapLst* list : {head_, texts_, packed_}) {
    while (list) {
      KsLocalHeapLst* next = list->next;
      delete list;
      list = next;
    }
  }
}

const char* KsLocalHeap::GetClassName() const { return "KsLocalHeap"; }

KsClassRecord* KsLocalHeap::GetClassInfo() const { return g_heapRecord; }

unsigned char* KsLocalHeap::TakeNewBlock(KsLocalHeapLst** list, int size) {
  KsLocalHeapLst* block = new (std::nothrow) KsLocalHeapLst;
  if (!block) return nullptr;
  // A request of 100 bytes gets a 65536-byte block; one of 70000 bytes gets a block of exactly
  // 70000, already full.
  const int capacity = size > kBlockSize ? size : (int)kBlockSize;
  HeapBudget& budget = Budget();
  // The std::min keeps the unsigned subtraction from wrapping when held already exceeds a lowered
  // limit: the room is then 0.
  if (budget.limit != 0 && (size_t)capacity > budget.limit - std::min(budget.limit, budget.held)) {
    delete block;
    return nullptr;
  }
  // A read's words are its memory too: it is refused as they grow.
  if (!KsReadAllowsMore(capacity)) {
    delete block;
    return nullptr;
  }
  block->data = static_cast<unsigned char*>(::operator new((size_t)capacity, kAlign, std::nothrow));
  if (!block->data) {
    delete block;
    return nullptr;
  }
  budget.held += (size_t)capacity;
  block->capacity = capacity;
  // The caller's bytes start the block.
  block->used = size;
  // The new block becomes the head, so any room left in the old head is never used again.
  block->next = *list;
  *list = block;
  return block->data;
}

char* KsLocalHeap::StrDup(const char* text) {
  return text ? StrDup(text, std::strlen(text)) : nullptr;
}
