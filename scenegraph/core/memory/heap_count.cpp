#include "scenegraph/core/memory/heap_count.h"

#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// Plain counters: the programs are single-threaded.
size_t g_held = 0;
size_t g_peak = 0;
size_t g_ceiling = 0;
KsHeapVeto g_veto = nullptr;

size_t Charge(size_t size) {
  size_t c = (size + sizeof(void*) + 15) & ~static_cast<size_t>(15);
  return c < 32 ? 32 : c;
}

bool Admit(size_t charged) {
  if (g_ceiling != 0 && g_held + charged > g_ceiling) return false;
  g_held += charged;
  if (g_held > g_peak) g_peak = g_held;
  return true;
}

// Blocks of the default alignment. Under AddressSanitizer the C library
// tells a block's size, so that the sanitizer still sees the exact block;
// elsewhere a header in front keeps the charge, which costs a read no call
// into the C library for each block it makes or frees.
#if defined(__SANITIZE_ADDRESS__)
#define KS_HEAP_ASKS_LIBRARY 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KS_HEAP_ASKS_LIBRARY 1
#endif
#endif

#if defined(KS_HEAP_ASKS_LIBRARY) && defined(__GLIBC__)
void* Plain(size_t size) {
  void* p = std::malloc(size ? size : 1);
  if (!p) return nullptr;
  if (!Admit(Charge(malloc_usable_size(p)))) {
    std::free(p);
    return nullptr;
  }
  return p;
}

void FreePlain(void* p) {
  if (!p) return;
  g_held -= Charge(malloc_usable_size(p));
  std::free(p);
}

void* Resize(void* p, size_t size) {
  const size_t old = Charge(malloc_usable_size(p));
  if (g_ceiling != 0 && g_held - old + Charge(size) > g_ceiling) return nullptr;
  void* q = std::realloc(p, size ? size : 1);
  if (!q) return nullptr;
  g_held = g_held - old + Charge(malloc_usable_size(q));
  if (g_held > g_peak) g_peak = g_held;
  return q;
}
#else
constexpr size_t kHeader = 16;

void* Plain(size_t size) {
  const size_t charged = Charge(size);
  if (size > SIZE_MAX - kHeader || !Admit(charged)) return nullptr;
  unsigned char* raw = static_cast<unsigned char*>(std::malloc(size + kHeader));
  if (!raw) {
    g_held -= charged;
    return nullptr;
  }
  *reinterpret_cast<size_t*>(raw) = charged;
  return raw + kHeader;
}

void FreePlain(void* p) {
  if (!p) return;
  unsigned char* raw = static_cast<unsigned char*>(p) - kHeader;
  g_held -= *reinterpret_cast<size_t*>(raw);
  std::free(raw);
}

void* Resize(void* p, size_t size) {
  unsigned char* raw = static_cast<unsigned char*>(p) - kHeader;
  const size_t old = *reinterpret_cast<size_t*>(raw);
  const size_t charged = Charge(size);
  if (size > SIZE_MAX - kHeader) return nullptr;
  if (g_ceiling != 0 && g_held - old + charged > g_ceiling) return nullptr;
  unsigned char* moved = static_cast<unsigned char*>(std::realloc(raw, size + kHeader));
  if (!moved) return nullptr;
  *reinterpret_cast<size_t*>(moved) = charged;
  g_held = g_held - old + charged;
  if (g_held > g_peak) g_peak = g_held;
  return moved + kHeader;
}
#endif

// Over-aligned blocks (the parse arena's): the block malloc gave and the
// charge sit just in front.
struct AlignedHeader {
  void* raw;
  size_t charged;
};

void* Aligned(size_t size, size_t align) {
  if (align < alignof(std::max_align_t)) align = alignof(std::max_align_t);
  if (size > SIZE_MAX - align - sizeof(AlignedHeader)) return nullptr;
  const size_t charged = Charge(size + align);
  if (!Admit(charged)) return nullptr;
  void* raw = std::malloc(size + align + sizeof(AlignedHeader));
  if (!raw) {
    g_held -= charged;
    return nullptr;
  }
  uintptr_t at = reinterpret_cast<uintptr_t>(raw) + sizeof(AlignedHeader);
  at = (at + align - 1) & ~static_cast<uintptr_t>(align - 1);
  AlignedHeader* h = reinterpret_cast<AlignedHeader*>(at) - 1;
  h->raw = raw;
  h->charged = charged;
  return reinterpret_cast<void*>(at);
}

void FreeAligned(void* p) {
  if (!p) return;
  AlignedHeader* h = static_cast<AlignedHeader*>(p) - 1;
  g_held -= h->charged;
  std::free(h->raw);
}

void* PlainNoThrow(size_t size) {
  if (g_veto && g_veto(size, false)) return nullptr;
  return Plain(size);
}

void* PlainOrThrow(size_t size) {
  void* p = g_veto && g_veto(size, true) ? nullptr : Plain(size);
  if (!p) throw std::bad_alloc();
  return p;
}

void* AlignedOrThrow(size_t size, size_t align) {
  void* p = Aligned(size, align);
  if (!p) throw std::bad_alloc();
  return p;
}

}  // namespace

void* KsHeapAlloc(size_t size) { return Plain(size); }
void* KsHeapResize(void* block, size_t size) { return block ? Resize(block, size) : Plain(size); }
void KsHeapFree(void* block) { FreePlain(block); }

size_t KsHeapHeld() { return g_held; }
size_t KsHeapPeak() { return g_peak; }
void KsResetHeapPeak() { g_peak = g_held; }
void KsSetHeapCeiling(size_t bytes) { g_ceiling = bytes; }
size_t KsHeapCeiling() { return g_ceiling; }
void KsSetHeapVeto(KsHeapVeto veto) { g_veto = veto; }

void* operator new(size_t n) { return PlainOrThrow(n); }
void* operator new[](size_t n) { return PlainOrThrow(n); }
void* operator new(size_t n, const std::nothrow_t&) noexcept { return PlainNoThrow(n); }
void* operator new[](size_t n, const std::nothrow_t&) noexcept { return PlainNoThrow(n); }
void* operator new(size_t n, std::align_val_t a) { return AlignedOrThrow(n, (size_t)a); }
void* operator new[](size_t n, std::align_val_t a) { return AlignedOrThrow(n, (size_t)a); }
void* operator new(size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return Aligned(n, (size_t)a);
}
void* operator new[](size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return Aligned(n, (size_t)a);
}
void operator delete(void* p) noexcept { FreePlain(p); }
void operator delete[](void* p) noexcept { FreePlain(p); }
void operator delete(void* p, size_t) noexcept { FreePlain(p); }
void operator delete[](void* p, size_t) noexcept { FreePlain(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { FreePlain(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { FreePlain(p); }
void operator delete(void* p, std::align_val_t) noexcept { FreeAligned(p); }
void operator delete[](void* p, std::align_val_t) noexcept { FreeAligned(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { FreeAligned(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { FreeAligned(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { FreeAligned(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  FreeAligned(p);
}
