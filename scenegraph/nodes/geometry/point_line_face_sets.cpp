/*
 * Gives the point, line and face set nodes their class records and constructors. Their bounding
 * boxes come from their coord node. The line and face sets split coordIndex into runs separated by
 * -1, and InvalidateCache empties their derived lists so that they are rebuilt.
 */
#include "scenegraph/nodes/geometry/point_line_face_sets.h"

#include <initializer_list>
#include <new>

#include "scenegraph/core/diagnostics/diagnostics.h"

KS_NODE_CLASS_IMPL(KsPointSet, KsNode)
KS_NODE_CLASS_IMPL(KsIndexedLineSet, KsNode)
KS_NODE_CLASS_IMPL(KsIndexedFaceSet, KsNode)

namespace {
int CoordBox(KsNode* coord, KsVec3f* min, KsVec3f* max) {
  // Without a coord node the box fails with 1.
  return coord ? coord->GetBoundingBox(min, max) : 1;
}

// Positions of the entries that begin a run: not -1 and first or after -1.
int SegmentStarts(const KsMFInt& coordIndex, const char* operation, int* starts, int* count) {
  *count = 0;
  const int n = coordIndex.GetCount();
  // Fewer than two entries give no runs, a count of 0 and success.
  if (n < 2) return 0;
  const int* idx = coordIndex.GetElements();
  for (int i = 0; i < n; ++i) {
    // Example: coordIndex 0 1 2 -1 3 4 -1 -1 5 gives starts 0, 4 and 8, while the second -1 of a
    // pair starts nothing.
    if (idx[i] == -1 || (i > 0 && idx[i - 1] != -1)) continue;
    // starts must hold KS_SEGMENT_CAPACITY entries. One more run is reported and returns 1,
    // leaving count at the capacity and the runs already stored.
    if (*count == KS_SEGMENT_CAPACITY) {
      KsDiagnose("%s\n  Too Many Segments.\n", operation);
      return 1;
    }
    starts[(*count)++] = i;
  }
  return 0;
}
}  // namespace

KsPointSet::KsPointSet() {
  EnsureRecord();
  RegisterDone();
}

KsNode* KsPointSet::NewInstance() { return new (std::nothrow) KsPointSet(); }

int KsPointSet::GetBoundingBox(KsVec3f* min, KsVec3f* max) {
  return CoordBox(coord.Get(), min, max);
}

KsIndexedLineSet::KsIndexedLineSet() {
  EnsureRecord();
  RegisterDone();
}

KsNode* KsIndexedLineSet::NewInstance() { return new (std::nothrow) KsIndexedLineSet(); }

int KsIndexedLineSet::InvalidateCache() {
  // Assigning fresh caches empties them, so the next use rebuilds them from the fields.
  points_ = KsListCache<KsMFVec3f>();
  colours_ = KsListCache<KsMFColor>();
  return 0;
}

int KsIndexedLineSet::GetBoundingBox(KsVec3f* min, KsVec3f* max) {
  return CoordBox(coord.Get(), min, max);
}

int KsIndexedLineSet::GetNumSegment(int* starts, int* count) {
  return SegmentStarts(coordIndex, "KsIndexedLineSet::GetNumSegment()", starts, count);
}

KsIndexedFaceSet::KsIndexedFaceSet() {
  EnsureRecord();
  RegisterDone();
}

KsIndexedFaceSet::~KsIndexedFaceSet() { DropCornerNormals(); }

KsNode* KsIndexedFaceSet::NewInstance() { return new (std::nothrow) KsIndexedFaceSet(); }

void KsIndexedFaceSet::DropCornerNormals() {
  // corners_ is an array this node deletes; the pointer and count are reset so that a second call
  // deletes nothing.
  delete[] corners_;
  corners_ = nullptr;
  cornerCount_ = 0;
}

int KsIndexedFaceSet::InvalidateCache() {
  points_ = KsListCache<KsMFVec3f>();
  colours_ = KsListCache<KsMFColor>();
  normals_ = KsListCache<KsMFVec3f>();
  texPoints_ = KsListCache<KsMFVec2f>();
  DropCornerNormals();
  return 0;
}

int KsIndexedFaceSet::GetBoundingBox(KsVec3f* min, KsVec3f* max) {
  return CoordBox(coord.Get(), min, max);
}

int KsIndexedFaceSet::GetNumSegment(int* starts, int* count) {
  return SegmentStarts(coordIndex, "KsIndexedFaceSet::GetNumSegment()", starts, count);
}
