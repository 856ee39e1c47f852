// Drawing of ElevationGrid. Indices are 64-bit: xDimension x zDimension
// comes from the file and need not fit an int.
#include <cinttypes>
#include <cstdint>
#include <cstring>

#include "scenegraph/core/diagnostics/diagnostics.h"
#include "scenegraph/nodes/geometry/elevation_grid_node.h"
#include "scenegraph/nodes/render/primitive_buffer.h"
#include "scenegraph/nodes/render/render_traversal.h"

namespace {

// The height list's own range message where the index fits its Get.
void ReportMissingHeight(const KsMFFloat& height, std::int64_t index) {
  // An index that fits an int is passed to Get only for the list's own out-of-range report, and
  // the result is dropped; a larger index is reported here in 64 bits.
  if (index <= INT32_MAX) {
    height.Get(static_cast<int>(index));
    return;
  }
  KsDiagnose("KsElevationGrid::ExecTraverse()\n  Index Out Of Range.\n  Requested %" PRId64
             "\n  Maximum   %d\n",
             index, height.GetCount());
}

void SetColourAt(const KsMFColor* colours, std::int64_t index) {
  // Without a Color node, or past its list, the current colour is left unchanged.
  if (colours == nullptr || index < 0 || index >= colours->GetCount()) return;
  const KsCol& c = colours->GetElements()[index];
  KsSetColor(c.r, c.g, c.b);
}

}  // namespace

int KsElevationGrid::ExecTraverse(KsMatrix*) {
  const std::int64_t X = xDimension.Get();
  const std::int64_t Z = zDimension.Get();
  // Fewer than two rows or columns make no cell.
  if (X < 2 || Z < 2) return 0;
  const std::int64_t n = height.GetCount();
  const float* h = height.GetElements();
  KsNode* colourNode = color.Get();
  const KsMFColor* colours = nullptr;
  if (colourNode != nullptr && std::strcmp(colourNode->GetClassName(), "KsColor") == 0)
    colours = KsNode::GetMFColor(colourNode);
  const bool perVertex = colorPerVertex.Get() == KS_TRUE;
  const float dx = xSpacing.Get();
  const float dz = zSpacing.Get();

  for (std::int64_t j = 0; j + 1 < Z; ++j) {
    for (std::int64_t i = 0; i + 1 < X; ++i) {
      // Each cell costs one draw step; once the budget refuses, the rest of the grid is skipped.
      if (!KsCountDrawSteps(1)) return 0;
      // The corners are indexed row by row in the height list; e.g. X 3, cell i 1, j 0 gives {1,
      // 2, 5, 4}.
      const std::int64_t ci[4] = {i + j * X, i + 1 + j * X, i + 1 + (j + 1) * X, i + (j + 1) * X};
      const std::int64_t gi[4] = {i, i + 1, i + 1, i};
      const std::int64_t gj[4] = {j, j, j + 1, j + 1};
      for (std::int64_t index : ci) {
        // Indices grow along the walk: every later cell misses too.
        if (index >= n) {
          // The report depends on a repeat turn, but drawing stops either way.
          if (KsTakeRepeatedTurn(kKsSayElevationHeight)) ReportMissingHeight(height, index);
          return 0;
        }
      }
      // Per-face colours are indexed by cell number; e.g. X 3, cell (1, 1) takes colour 3.
      if (!perVertex) SetColourAt(colours, i + j * (X - 1));
      // Each quad is split along its corner 1 to corner 3 diagonal.
      static const int kTriangles[2][3] = {{0, 1, 3}, {1, 2, 3}};
      for (const auto& t : kTriangles) {
        KsBeginPrimitive(KS_PRIMITIVE_POLYGON);
        for (int c : t) {
          if (perVertex) SetColourAt(colours, ci[c]);
          // x is column times xSpacing, z is row times zSpacing, and y is the height.
          KsAddVertex(static_cast<float>(gi[c]) * dx, h[ci[c]], static_cast<float>(gj[c]) * dz);
        }
        KsEndPrimitive();
      }
    }
  }
  return 0;
}
