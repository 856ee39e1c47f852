/*
 * Each test-side query or ceiling is passed straight to the scene graph's own heap counter, so
 * tests see the same figures the product keeps.
 */
#include "support/memory/counted_new.h"

#include "scenegraph/core/memory/heap_count.h"

namespace kstest {
size_t HeldBytes() { return KsHeapHeld(); }
size_t PeakBytes() { return KsHeapPeak(); }
void ResetPeak() { KsResetHeapPeak(); }
void SetThrowingCeiling(size_t bytes) { KsSetHeapCeiling(bytes); }
}  // namespace kstest
