// The bytes the program holds through operator new, counted by replacing it
// (every program that links the scene graph counts, its tests too): what a
// read really allocates, parse arena included, measured rather than
// estimated kind by kind. Each block is charged as the C heap keeps it:
// rounded up with its header to 16 bytes, at least 32.
#pragma once

#include <cstddef>

// Counted blocks for values kept the C way (texts, pixels): malloc,
// realloc and free, as counted as operator new's. Null when memory runs out
// (a failed resize leaves the block as it was).
void* KsHeapAlloc(size_t size);
void* KsHeapResize(void* block, size_t size);
void KsHeapFree(void* block);

// Bytes held now, and the highest since the last KsResetHeapPeak.
size_t KsHeapHeld();
size_t KsHeapPeak();
void KsResetHeapPeak();

// The most the process may hold (0: no ceiling, the system's own). An
// allocation that would pass it fails as an exhausted address space fails:
// the throwing forms throw std::bad_alloc, the others give null. Reads keep
// below it on their own (KsReadAllowance).
void KsSetHeapCeiling(size_t bytes);
size_t KsHeapCeiling();

// For tests: asked before each operator new of the default alignment,
// told whether it is a throwing one; true makes that one fail.
using KsHeapVeto = bool (*)(size_t size, bool throwing);
void KsSetHeapVeto(KsHeapVeto veto);
