// Vector helpers: normalisation, cross products, interpolation, polygon normals.
#include <cmath>

#include "graphics/math/pw_math.h"
#include "graphics/math/vec_inline.h"

void PwNormalize(PwVec3* out, const PwVec3* v) { PwNormalizeInline(out, *v); }

// Leaves out unchanged when the length is under 0.0001 or NaN, since NaN fails the >= test; for
// example (3, 4) has length 5 and gives (0.6, 0.8).
void PwNormalize2(PwVec2* out, const PwVec2* v) {
  float len = std::sqrt(v->x * v->x + v->y * v->y);
  if (!(len >= 0.0001f)) return;
  *out = {v->x / len, v->y / len};
}

void PwCross(PwVec3* out, const PwVec3* a, const PwVec3* b) {
  PwVec3 r = {a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x};
  *out = r;
}

// A component within 0.0001 of zero means that unit axis is nearly perpendicular to v, because
// their dot product is that component.
void PwPerpendicular(PwVec3* out, const PwVec3* v) {
  if (std::fabs(v->x) <= 0.0001f) {
    *out = {1.0f, 0.0f, 0.0f};
  } else if (std::fabs(v->y) <= 0.0001f) {
    *out = {0.0f, 1.0f, 0.0f};
  } else if (std::fabs(v->z) <= 0.0001f) {
    *out = {0.0f, 0.0f, 1.0f};
  } else {
    // The dot product with v is 2xyz - xyz - xyz = 0, so r is perpendicular whenever no component
    // is near zero.
    PwVec3 r = {2.0f * v->y * v->z, -v->z * v->x, -v->y * v->x};
    PwNormalize(&r, &r);
    *out = r;
  }
}

void PwLerp3(PwVec3* out, const PwVec3* a, const PwVec3* b, float t) {
  PwVec3 r = {a->x + (b->x - a->x) * t, a->y + (b->y - a->y) * t, a->z + (b->z - a->z) * t};
  *out = r;
}

void PwSlerpVectors(PwVec3* out, const PwVec3* a, const PwVec3* b, float t) {
  // The inputs are taken as unit vectors, so their dot product is the cosine. Theta is in 1/65536
  // of a turn: 1023 is about 5.6 degrees and 32256 about 177 degrees.
  int theta = PwAcosAngle(PwDot(*a, *b));
  PwVec3 r;
  if (theta <= 1023) {
    PwLerp3(&r, a, b, t);
  } else if (theta > 32256) {
    // Nearly opposite: go through a perpendicular half way.
    PwVec3 m;
    // Opposite vectors give no plane to turn in, so the path goes through a perpendicular of a.
    // Each half maps its part of t onto 0..1; for example, t = 0.75 becomes 0.5 on the way from m
    // to b.
    PwPerpendicular(&m, a);
    if (t >= 0.5f) {
      PwSlerpVectors(out, &m, b, (t - 0.5f) * 2.0f);
    } else {
      PwSlerpVectors(out, a, &m, 2.0f * t);
    }
    return;
  } else {
    // With weight w = s1 / (s1 + s2), the lerp gives (a*s2 + b*s1) / sum, which points along
    // a*sin((1-t)theta) + b*sin(t*theta): the slerp direction, made unit length below. A NaN t
    // gives d = 0, and a zero sum falls back to plain t.
    float dt = static_cast<float>(theta) * t;
    int d = std::isnan(dt) ? 0 : static_cast<int>(dt);
    float s1 = static_cast<float>(PwAngleSin(d));
    float s2 = static_cast<float>(PwAngleSin(theta - d));
    float sum = s1 + s2;
    PwLerp3(&r, a, b, sum != 0.0f ? s1 / sum : t);
  }
  PwNormalize(&r, &r);
  *out = r;
}

// Picks the run of three consecutive points whose unit edges are closest to perpendicular
// (smallest |cos|). Because bound starts at 1, fewer than 3 points, all corners in line, or NaN
// leave best at -1 and out unwritten. The cross product uses the raw edges, so its length grows
// with theirs.
int PwPolygonNormal(PwVec3* out, int n, const PwVec3* points) {
  int best = -1;
  float bound = 1.0f;
  for (int i = 0; i + 2 < n; ++i) {
    PwVec3 e1 = PwSub(points[i + 1], points[i]);
    PwVec3 e2 = PwSub(points[i + 2], points[i + 1]);
    PwNormalize(&e1, &e1);
    PwNormalize(&e2, &e2);
    float c = std::fabs(PwDot(e1, e2));
    if (c < bound) {
      bound = c;
      best = i;
    }
  }
  if (best < 0) return 0;
  PwVec3 e1 = PwSub(points[best + 1], points[best]);
  PwVec3 e2 = PwSub(points[best + 2], points[best + 1]);
  PwCross(out, &e1, &e2);
  return 1;
}

int PwPolygonDirection(PwVec3* out, int n, const PwVec3* points) {
  PwVec3 normal = {0.0f, 0.0f, 0.0f};
  if (PwPolygonNormal(&normal, n, points) && PwIsDirection(normal)) {
    *out = normal;
    return 1;
  }
  // Newell's sum over every edge, with the last point wrapping to the first, is accumulated in
  // double. For the square (0,0,0), (1,0,0), (1,1,0), (0,1,0), only the edge (1,1) to (0,1) adds
  // to z: 1*2 = 2, so the unit normal is (0,0,1).
  double x = 0, y = 0, z = 0;
  for (int i = 0; i < n; ++i) {
    const PwVec3& a = points[i];
    const PwVec3& b = points[i + 1 < n ? i + 1 : 0];
    x += (static_cast<double>(a.y) - b.y) * (static_cast<double>(a.z) + b.z);
    y += (static_cast<double>(a.z) - b.z) * (static_cast<double>(a.x) + b.x);
    z += (static_cast<double>(a.x) - b.x) * (static_cast<double>(a.y) + b.y);
  }
  const double length = std::sqrt(x * x + y * y + z * z);
  *out = {0.0f, 0.0f, 0.0f};
  // A zero, NaN or infinite length returns 0 with out already zeroed.
  if (!(length > 0.0) || !std::isfinite(length)) return 0;
  const PwVec3 unit = {static_cast<float>(x / length), static_cast<float>(y / length),
                       static_cast<float>(z / length)};
  if (!PwIsDirection(unit)) return 0;
  *out = unit;
  return 1;
}
