// The pixel fill of projected polygons and the ray-plane depth of a pixel.
#include "graphics/geometry/polygon_geometry.h"
#include "graphics/zbuffer/zbuffer_internal.h"

// Casts a ray from the camera origin through pixel (x, y), with y flipped so that rows grow
// downward and z set to the magnification. The ray meets the plane stored by PwZSetPolygon; a ray
// parallel to that plane returns the clipped centroid instead. For example, with cx 100 and cy 80,
// pixel (110, 70) gives direction (10, 10, magnification).
PwVec3 PwZPixelPoint(int x, int y, PwVec3* direction) {
  const PwZState& s = PwZ();
  const PwRay3 ray = {
      {0.0f, 0.0f, 0.0f},
      {static_cast<float>(x - s.cx), static_cast<float>(s.cy - y), s.magnification}};
  if (direction) *direction = ray.direction;
  const PwRay3 plane = {s.plane_point, s.plane_normal};
  PwVec3 p;
  if (!PwIntersectLinePlane(&p, &ray, &plane)) return s.centroid;
  return p;
}

void PwZSetPolygon(int count, const PwVec3* camera_points, int n, const PwVec3* clipped) {
  PwZState& s = PwZ();
  s.camera_light = PwZToCamera(s.light);
  // This must run for each polygon before any PwZPixelPoint call for it, because that call reads
  // the camera-space light, plane and centroid stored here.
  s.plane_point = camera_points[0];
  // The plane gives each pixel its depth and its light: a polygon whose
  // corners meet or line up still has one.
  PwVec3 normal = {0.0f, 0.0f, 0.0f};
  PwPolygonDirection(&normal, count, camera_points);
  s.plane_normal = normal;
  PwVec3 c = {0.0f, 0.0f, 0.0f};
  // The centroid averages the clipped points, not the whole polygon; with n at 0 it stays at the
  // origin.
  for (int i = 0; i < n; ++i) {
    c.x += clipped[i].x;
    c.y += clipped[i].y;
    c.z += clipped[i].z;
  }
  if (n > 0) c = {c.x / n, c.y / n, c.z / n};
  s.centroid = c;
}

// Each channel is (ambient + diffuse) times the colour fraction, plus s times that channel's
// highlight weight, scaled back to 0..255. A NaN or non-positive value gives 0, and 255 or more
// gives 255. With ambient 0.3, d 0.5, red 200 and s 0, red is 0.8 × 200 = 160.
void PwZShadeChannels(int out[3], PwColor colour, float d, float s) {
  const PwZState& z = PwZ();
  const int in[3] = {colour.red, colour.green, colour.blue};
  for (int k = 0; k < 3; ++k) {
    const float v =
        ((z.ambient + d) * static_cast<float>(in[k]) / 255.0f + s * z.highlight[k]) * 255.0f;
    int c;
    if (!(v > 0.0f)) {
      c = 0;
    } else if (v >= 255.0f) {
      c = 255;
    } else {
      c = static_cast<int>(v);
    }
    out[k] = c;
  }
}

int PwZFill(int n, PwZShadeFunc shade, void* data) {
  PwZState& s = PwZ();
  // A nonzero poll stops the fill and returns 0. A bad count, or a vertex that PwZTrunc refuses,
  // returns 1: the polygon is skipped but drawing goes on.
  if (s.poll() != 0) return 0;
  if (n < 1 || n > kPwZMaxClipped) return 1;
  PwPoint2 pts[kPwZMaxClipped];
  int ok = 1;
  for (int i = 0; i < n; ++i) {
    pts[i].x = PwZTrunc(s.projected[i].x, &ok);
    pts[i].y = PwZTrunc(s.projected[i].y, &ok);
  }
  if (!ok) return 1;
  int left = pts[0].x, right = pts[0].x, top = pts[0].y, bottom = pts[0].y;
  for (int i = 1; i < n; ++i) {
    if (pts[i].x < left) left = pts[i].x;
    if (pts[i].x > right) right = pts[i].x;
    if (pts[i].y < top) top = pts[i].y;
    if (pts[i].y > bottom) bottom = pts[i].y;
  }
  // A box wholly outside the viewport draws nothing; any other box is clipped to the viewport, so
  // the scan visits only pixels that exist.
  if (right < s.x0 || left > s.x1 || bottom < s.y0 || top > s.y1) return 1;
  if (left < s.x0) left = s.x0;
  if (right > s.x1) right = s.x1;
  if (top < s.y0) top = s.y0;
  if (bottom > s.y1) bottom = s.y1;
  // PwScanPolygon prepares the inside test, so every return after it, the poll stop included, goes
  // through PwScanEnd.
  PwScanPolygon(n, pts);
  // 64-bit counters: a viewport may reach INT_MAX.
  for (long long y = top; y <= bottom; ++y) {
    for (long long x = left; x <= right; ++x) {
      if (s.poll() != 0) {
        PwScanEnd();
        return 0;
      }
      const int xi = static_cast<int>(x), yi = static_cast<int>(y);
      if (PwScanInside(xi, yi) == 1) shade(xi, yi, data);
    }
  }
  PwScanEnd();
  return 1;
}
