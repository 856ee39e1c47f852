// Hash tables that outlive the scenes they index (process-wide registries)
// keep their buckets when entries go: one that once held a large scene's
// entries gives its room back once it is mostly empty, so that memory a read
// took is memory the process has again after it.
#pragma once

#include <cstddef>

// After an erase: shrinks the table when under an eighth of its buckets are
// used (amortised: each shrink follows as many erases as the room it frees).
template <class Table>
void KsGiveBackRoom(Table& table) {
  const std::size_t buckets = table.bucket_count();
  if (buckets > 64 && table.size() * 8 < buckets) table.rehash(0);
}
