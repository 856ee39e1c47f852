// The graphics library's heap blocks for its readers, writers, fonts and
// work buffers (not the per-frame scratch pools).
#pragma once

#include <cstddef>

// Where the blocks come from: the C library's heap, or one a program
// installs (the viewer's counted heap), so that an export's image and
// polygon buffers are counted with everything else the program holds.
struct PwHeap {
  void* (*alloc)(std::size_t bytes);                // null when it cannot be had
  void* (*resize)(void* block, std::size_t bytes);  // null, block kept, when not
  void (*release)(void* block);
};

// heap for the blocks made from now on (null: the C library's); it must
// outlive them. Each block goes back to the heap it came from, so the heap
// may change while blocks are held.
void PwSetHeap(const PwHeap* heap);

// null when the block cannot be had.
void* PwAlloc(std::size_t bytes);
// The block at bytes (its contents kept up to the smaller size), from the
// heap it came from; null block: PwAlloc. Null, and block left as it was,
// when the room cannot be had.
void* PwResize(void* block, std::size_t bytes);
// null is allowed.
void PwFree(void* block);
