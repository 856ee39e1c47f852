#include "scenegraph/core/memory/heap_count.h"

#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__GLIBC__) || defined(_WIN32)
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

// Blocks of the default alignment carry no header: a block is charged by
// the size asked for, which a sized delete hands back, and which the C
// library's own record of the block gives for the rest (glibc rounds it
// the way Charge does; the Windows runtime keeps it exactly). Only large
// blocks, which glibc may map apart and round to pages, are charged by what
// the library says they hold, asked once as they are made and once as they
// go.
#if defined(_WIN32)
size_t LibrarySize(void* p) { return _msize(p); }
#elif defined(__GLIBC__)
size_t LibrarySize(void* p) { return malloc_usable_size(p); }
#else
#error "the heap count needs the C library's size of a block"
#endif

constexpr size_t kAskAbove = size_t(64) << 10;

size_t ChargeOfNew(void* p, size_t size) {
  return size < kAskAbove ? Charge(size) : Charge(LibrarySize(p));
}

// A block going back: its size when the caller knows it, 0 when not.
size_t ChargeOfOld(void* p, size_t known) {
  if (known != 0 && known < kAskAbove) return Charge(known);
  return Charge(LibrarySize(p));
}

void* Plain(size_t size) {
  const bool small = size < kAskAbove;
  if (small && !Admit(Charge(size))) return nullptr;
  void* p = std::malloc(size ? size : 1);
  if (small) {
    if (!p) g_held -= Charge(size);
    return p;
  }
  if (p && !Admit(ChargeOfNew(p, size))) {
    std::free(p);
    return nullptr;
  }
  return p;
}

void FreePlain(void* p, size_t known = 0) {
  if (!p) return;
  g_held -= ChargeOfOld(p, known);
  std::free(p);
}

void* Resize(void* p, size_t size) {
  const size_t old = ChargeOfOld(p, 0);
  if (g_ceiling != 0 && g_held - old + Charge(size) > g_ceiling) return nullptr;
  void* q = std::realloc(p, size ? size : 1);
  if (!q) return nullptr;
  g_held = g_held - old + ChargeOfNew(q, size);
  if (g_held > g_peak) g_peak = g_held;
  return q;
}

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
void operator delete(void* p, size_t n) noexcept { FreePlain(p, n); }
void operator delete[](void* p, size_t n) noexcept { FreePlain(p, n); }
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
