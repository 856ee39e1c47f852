/*
 * Keeps a 4x4 transform together with its inverse, so either direction can be applied without
 * inverting. Matrices are row-major with column vectors, with the translation in elements 3, 7 and
 * 11. Translate, Scale and Rotate each build an elementary matrix and its inverse and pass both to
 * Compose, which multiplies the transform on the right and the inverse on the left. A zero scale
 * cannot be inverted, so it sets inverseInvalid_; after that Invert and GetInverse return KS_ERR
 * until Identity resets both arrays. GetMatrix and GetInverse write the transpose, in column-major
 * order.
 */
#include "scenegraph/core/math/matrix.h"

#include <cmath>
#include <cstring>

#include "scenegraph/core/diagnostics/diagnostics.h"

namespace {

const float kPi = 3.14159265358979323846f;

void SetIdentity(float m[16]) {
  // Indices 0, 5, 10 and 15, where i % 5 is 0, form the diagonal of a row-major 4x4 array.
  for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

// out = a * b; out may be a or b.
void Multiply4(float out[16], const float a[16], const float b[16]) {
  // Products go into t first, so out may alias a or b.
  float t[16];
  for (int r = 0; r < 4; ++r) {
    for (int k = 0; k < 4; ++k) {
      float s = 0.0f;
      for (int j = 0; j < 4; ++j) s += a[4 * r + j] * b[4 * j + k];
      t[4 * r + k] = s;
    }
  }
  std::memcpy(out, t, sizeof(t));
}

// With w = 0 the translation column drops out, as GetAxisAngle uses; the fourth row is not
// computed.
KsVec3f& Transform(KsVec3f& result, const float m[16], const KsVec3f& v, float w) {
  float x = m[0] * v.x + m[1] * v.y + m[2] * v.z + m[3] * w;
  float y = m[4] * v.x + m[5] * v.y + m[6] * v.z + m[7] * w;
  float z = m[8] * v.x + m[9] * v.y + m[10] * v.z + m[11] * w;
  result.x = x;
  result.y = y;
  result.z = z;
  return result;
}

float Cos(float a) { return static_cast<float>(std::cos(static_cast<double>(a))); }
float Sin(float a) { return static_cast<float>(std::sin(static_cast<double>(a))); }

// Elementary rotations; the second matrix of each pair is the inverse.
void RotationX(float m[16], float theta) {
  float co = Cos(theta), si = Sin(theta);
  SetIdentity(m);
  m[5] = co;
  m[6] = si;
  m[9] = -si;
  m[10] = co;
}

void RotationY(float m[16], float theta) {
  float co = Cos(theta), si = Sin(theta);
  SetIdentity(m);
  m[0] = co;
  m[2] = -si;
  m[8] = si;
  m[10] = co;
}

void RotationZ(float m[16], float theta) {
  float co = Cos(theta), si = Sin(theta);
  SetIdentity(m);
  m[0] = co;
  m[1] = -si;
  m[4] = si;
  m[5] = co;
}

float Clamp1(float v) {
  if (v > 1.0f) return 1.0f;
  if (v < -1.0f) return -1.0f;
  return v;
}

}  // namespace

KsMatrix::KsMatrix() { Identity(); }

void KsMatrix::Identity() {
  SetIdentity(matrix_);
  SetIdentity(inverse_);
  inverseInvalid_ = 0;
}

void KsMatrix::Compose(const float t[16], const float tInverse[16]) {
  // Because (M T)^-1 = T^-1 M^-1, the inverse takes the elementary inverse on the left while the
  // matrix takes T on the right.
  Multiply4(matrix_, matrix_, t);
  Multiply4(inverse_, tInverse, inverse_);
}

void KsMatrix::Translate(float x, float y, float z) {
  float t[16], ti[16];
  SetIdentity(t);
  SetIdentity(ti);
  t[3] = x;
  t[7] = y;
  t[11] = z;
  ti[3] = -x;
  ti[7] = -y;
  ti[11] = -z;
  Compose(t, ti);
}

void KsMatrix::Scale(float sx, float sy, float sz) {
  float t[16];
  SetIdentity(t);
  t[0] = sx;
  t[5] = sy;
  t[10] = sz;
  if (sx != 0.0f && sy != 0.0f && sz != 0.0f) {
    float ti[16];
    SetIdentity(ti);
    ti[0] = 1.0f / sx;
    ti[5] = 1.0f / sy;
    ti[10] = 1.0f / sz;
    Compose(t, ti);
    return;
  }
  // The matrix is still scaled but the inverse is left as it was. The flag marks the inverse
  // unusable, and on this object only Identity clears it.
  Multiply4(matrix_, matrix_, t);
  inverseInvalid_ = 1;
  KsDiagnoseRepeated(kKsSayZeroScale,
                     "KsMatrix::Scale()\n"
                     "  Multiplied by zero.\n"
                     "  Inverted Matrix Does Not Work Any More.\n");
}

void KsMatrix::Rotate(float x, float y, float z, float angle) {
  float s = x * x + y * y + z * z;
  if (s == 0.0f) {
    KsDiagnoseRepeated(kKsSayZeroAxis,
                       "KsMatrix::Rotate\n  Zero Vector is specified for Rotation Axis\n");
    return;
  }
  // An axis with squared length from 0.99 to 1.01 is used as given; otherwise it is normalised.
  // For example, (0, 0, 2) has s = 4 and becomes (0, 0, 1).
  if (s <= 0.99f || s >= 1.01f) {
    float len = std::sqrt(s);
    x /= len;
    y /= len;
    z /= len;
  }
  // a is the heading of the axis in the x-z plane and b its elevation. For (0, 1, 0), where atan2
  // has no direction, a is set to 0 and b is asin(1) = pi/2.
  float a = (x == 0.0f && z == 0.0f)
                ? 0.0f
                : static_cast<float>(std::atan2(static_cast<double>(-x), static_cast<double>(z)));
  // An axis left unnormalised inside the band may have |y| slightly above 1.
  float b = static_cast<float>(std::asin(static_cast<double>(Clamp1(y))));

  // The product Ry(a) Rx(b) Rz(angle) Rx(-b) Ry(-a) is built step by step, each step passing its
  // own inverse, so the stored inverse stays exact.
  float t[16], ti[16];
  RotationY(t, a);
  RotationY(ti, -a);
  Compose(t, ti);
  RotationX(t, b);
  RotationX(ti, -b);
  Compose(t, ti);
  RotationZ(t, angle);
  RotationZ(ti, -angle);
  Compose(t, ti);
  RotationX(t, -b);
  RotationX(ti, b);
  Compose(t, ti);
  RotationY(t, -a);
  RotationY(ti, a);
  Compose(t, ti);
}

int KsMatrix::Invert() {
  // Swapping the two arrays gives the inverse transform, whose inverse is the original; the swap
  // is refused when the stored inverse is unusable.
  if (inverseInvalid_ == 1) return KS_ERR;
  float t[16];
  std::memcpy(t, matrix_, sizeof(t));
  std::memcpy(matrix_, inverse_, sizeof(t));
  std::memcpy(inverse_, t, sizeof(t));
  return 0;
}

KsMatrix KsMatrix::Multiply(const KsMatrix& a, const KsMatrix& b) {
  KsMatrix r;
  Multiply4(r.matrix_, a.matrix_, b.matrix_);
  // Because (A B)^-1 = B^-1 A^-1, the inverses are multiplied in the reversed order.
  Multiply4(r.inverse_, b.inverse_, a.inverse_);
  // A product with a lost inverse has none either; a clear flag would let
  // Invert hand out garbage.
  r.inverseInvalid_ = (a.inverseInvalid_ != 0 || b.inverseInvalid_ != 0) ? 1 : 0;
  return r;
}

KsVec3f& KsMatrix::Apply(KsVec3f& result, const KsVec3f& v, float w) const {
  return Transform(result, matrix_, v, w);
}

KsVec3f& KsMatrix::ApplyInverse(KsVec3f& result, const KsVec3f& v, float w) const {
  return Transform(result, inverse_, v, w);
}

int KsMatrix::GetTranslation(KsVec3f& result) const {
  result.x = matrix_[3];
  result.y = matrix_[7];
  result.z = matrix_[11];
  return 0;
}

int KsMatrix::GetTranslation(float& x, float& y, float& z) const {
  x = matrix_[3];
  y = matrix_[7];
  z = matrix_[11];
  return 0;
}

int KsMatrix::GetMatrix(float out[16]) const {
  // Writes the transpose: out is column-major, with out[12..14] holding the translation.
  for (int r = 0; r < 4; ++r)
    for (int k = 0; k < 4; ++k) out[4 * k + r] = matrix_[4 * r + k];
  return 0;
}

int KsMatrix::GetInverse(float out[16]) const {
  if (inverseInvalid_ == 1) return KS_ERR;
  for (int r = 0; r < 4; ++r)
    for (int k = 0; k < 4; ++k) out[4 * k + r] = inverse_[4 * r + k];
  return 0;
}

int KsMatrix::GetRotation(KsRotation& result) const {
  return GetAxisAngle(result.axis.x, result.axis.y, result.axis.z, result.angle);
}

int KsMatrix::GetAxisAngle(float& x, float& y, float& z, float& angle) const {
  // Rows of R - I are perpendicular to the axis; R turns such a row by the angle.
  const float* m = matrix_;
  KsVec3f rows[3] = {KsVec3f(m[0] - 1.0f, m[1], m[2]), KsVec3f(m[4], m[5] - 1.0f, m[6]),
                     KsVec3f(m[8], m[9], m[10] - 1.0f)};
  float l0 = rows[0].SquaredLength();
  float l1 = rows[1].SquaredLength();
  float l2 = rows[2].SquaredLength();
  // Picks the longest row of R - I, which gives the best-conditioned direction perpendicular to
  // the axis.
  int pick = (l0 > l1 && l0 > l2) ? 0 : (l1 > l2 ? 1 : 2);
  float lengths[3] = {l0, l1, l2};
  // When every row is shorter than 0.001, the matrix is taken as no rotation and reported as angle
  // 0 about +Y.
  if (!(lengths[pick] > 0.001f * 0.001f)) {
    x = 0.0f;
    y = 1.0f;
    z = 0.0f;
    angle = 0.0f;
    return 0;
  }

  KsVec3f q = rows[pick];
  q.Normalize();
  KsVec3f qt;
  Apply(qt, q, 0.0f);
  qt.Normalize();
  KsVec3f axis = q.Cross(qt);
  // Clamping keeps acos in its domain when rounding pushes the dot product past plus or minus 1.
  float c = Clamp1(q.Dot(qt));

  if (axis.Length() < 1e-4f && c < 0.0f) {
    // Half turn: the cross product is noise, but R + I = 2 a a^T, so its
    // longest column lies along the axis.
    KsVec3f cols[3] = {KsVec3f(m[0] + 1.0f, m[4], m[8]), KsVec3f(m[1], m[5] + 1.0f, m[9]),
                       KsVec3f(m[2], m[6], m[10] + 1.0f)};
    int best = 0;
    for (int i = 1; i < 3; ++i)
      if (cols[i].SquaredLength() > cols[best].SquaredLength()) best = i;
    axis = cols[best];
    if (axis.Normalize() != 0) axis = KsVec3f(0.0f, 1.0f, 0.0f);
    x = axis.x;
    y = axis.y;
    z = axis.z;
    angle = kPi;
    return 0;
  }
  if (axis.Normalize() != 0) {
    // q and its image coincide: no turn to report.
    x = 0.0f;
    y = 1.0f;
    z = 0.0f;
    angle = 0.0f;
    return 0;
  }
  x = axis.x;
  y = axis.y;
  z = axis.z;
  // acos gives an angle from 0 to pi; the direction of the turn is carried by the axis from the
  // cross product.
  angle = static_cast<float>(std::acos(static_cast<double>(c)));
  return 0;
}
