// The memory a program holds through operator new, as the product counts
// it (scenegraph/core/memory/heap_count.h replaces operator new in every
// program that links the scene graph): not timed, not a resident-set figure
// that freed memory hides, and the same on every build. A ceiling makes
// allocations fail, as a 32-bit address space does when it runs out.
#pragma once

#include <cstddef>

namespace kstest {

// Bytes held now, as the allocator would charge them: each block rounded up
// with its header to 16 bytes, at least 32 (as glibc does on 64-bit).
size_t HeldBytes();
// Highest HeldBytes since the last ResetPeak.
size_t PeakBytes();
void ResetPeak();
// While bytes > 0, an allocation that would hold more than bytes fails:
// operator new throws std::bad_alloc, the non-throwing forms give null.
// Reads keep below it by themselves (their allowance sees it).
void SetThrowingCeiling(size_t bytes);

}  // namespace kstest
