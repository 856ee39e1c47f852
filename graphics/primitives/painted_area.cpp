// What the polygons handed on may paint, counted as they are handed on: the
// depth-sorted list and the image output fill whole spans, so a frame of a
// few vertices can still paint the window many times over.
#include <climits>
#include <cstdint>

#include "graphics/primitives/primitive_prelude.h"
#include "graphics/primitives/primitives3d.h"
#include "graphics/state3d/state3d.h"

namespace {
int64_t& Painted() {
  static int64_t pixels = 0;
  return pixels;
}
}  // namespace

void PwCountPaintedArea(int count, const PwVec3* eye, int near_flag) {
  const PwProjection* p = PwGetProjection();
  if (p == nullptr || p->width <= 0 || p->height <= 0) return;
  const int64_t window = int64_t(p->width) * p->height;
  // A polygon reaching past the near plane is clipped at the flush: its
  // projection here says nothing, so it counts as the whole window.
  int64_t area = window;
  if (!near_flag) {
    int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
    bool placed = true;
    for (int i = 0; i < count && placed; ++i) {
      PwPoint2 s;
      placed = PwProjectToScreen(&s, &eye[i]) != 0;
      if (s.x < x0) x0 = s.x;
      if (s.x > x1) x1 = s.x;
      if (s.y < y0) y0 = s.y;
      if (s.y > y1) y1 = s.y;
    }
    if (placed && count > 0) {
      // Its box on the screen, within the window.
      if (x0 < 0) x0 = 0;
      if (y0 < 0) y0 = 0;
      if (x1 > p->width - 1) x1 = p->width - 1;
      if (y1 > p->height - 1) y1 = p->height - 1;
      area = x1 < x0 || y1 < y0 ? 0 : int64_t(x1 - x0 + 1) * (y1 - y0 + 1);
    }
  }
  Painted() += area;
}

int64_t PwPaintedPixels() { return Painted(); }

void PwResetPaintedPixels() { Painted() = 0; }
