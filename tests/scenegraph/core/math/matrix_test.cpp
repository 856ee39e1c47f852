/*
 * Tests for KsMatrix, which stores a forward matrix, its inverse, and a flag marking the inverse
 * as lost. Translate, Rotate and Scale compose so that the last call acts first on a point. The
 * tests check that the inverse stays in step through composition, Multiply and Invert, and that
 * scaling by zero sets the flag. Once the flag is set, only Identity clears it, and Invert and
 * GetInverse return KS_ERR without changing anything. Other checks cover the exact diagnostic
 * text, the column-major layout returned by GetMatrix, and recovering an axis and angle from a
 * rotation, including half turns.
 */
#include "scenegraph/core/math/matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "scenegraph/core/diagnostics_capture.h"

namespace {

const float kPi = 3.14159265358979323846f;
// Default tolerance for elements derived from sin and cos; callers pass 0 for exact checks and
// wider values for composed products.
const float kEps = 1e-5f;

// Compares component by component; an eps of 0 turns the check into exact equality.
void ExpectVec(const KsVec3f& v, float x, float y, float z, float eps = kEps) {
  EXPECT_NEAR(v.x, x, eps);
  EXPECT_NEAR(v.y, y, eps);
  EXPECT_NEAR(v.z, z, eps);
}

void ExpectSameElements(const float* a, const float* b, float eps = kEps) {
  // Reports the failing element index, so a mismatch in a 16-float array can be located.
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(a[i], b[i], eps) << "element " << i;
}

// In a flat 4x4 array the diagonal sits at 0, 5, 10 and 15, where i % 5 == 0. This holds for both
// row-major and column-major storage.
void ExpectIdentity(const float* m, float eps = kEps) {
  for (int i = 0; i < 16; ++i)
    EXPECT_NEAR(m[i], (i % 5 == 0) ? 1.0f : 0.0f, eps) << "element " << i;
}

TEST(KsMatrix, TranslateThenScaleActsScaleFirstAndInverts) {
  KsMatrix m;
  m.Translate(1, 2, 3);
  m.Scale(2, 2, 2);
  KsVec3f r;
  // The scale acts first: (1, 1, 1) becomes (2, 2, 2), then the translation gives (3, 4, 5). A
  // last argument of 1 marks a point.
  ExpectVec(m.Apply(r, KsVec3f(1, 1, 1), 1.0f), 3, 4, 5);
  ExpectVec(m.ApplyInverse(r, KsVec3f(3, 4, 5), 1.0f), 1, 1, 1);
  // A direction ignores the translation.
  ExpectVec(m.Apply(r, KsVec3f(1, 0, 0), 0.0f), 2, 0, 0);
  // Translation and a non-zero scale keep the inverse valid.
  EXPECT_EQ(m.IsInverseInvalid(), 0);
}

TEST(KsMatrix, RotateIsRightHandedAndNormalisesTheAxis) {
  KsMatrix m;
  m.Rotate(0, 0, 2, kPi / 2);  // squared length 4: normalised
  KsVec3f r;
  // The quarter turn about +z, after the axis is normalised, takes +x to +y; the inverse takes +y
  // back to +x.
  ExpectVec(m.Apply(r, KsVec3f(1, 0, 0), 0.0f), 0, 1, 0);
  ExpectVec(m.ApplyInverse(r, KsVec3f(0, 1, 0), 0.0f), 1, 0, 0);

  KsMatrix y;
  // The KsRotation overload is also right-handed: a quarter turn about +y sends +z to +x.
  y.Rotate(KsRotation(0, 1, 0, kPi / 2));
  ExpectVec(y.Apply(r, KsVec3f(0, 0, 1), 0.0f), 1, 0, 0);

  KsMatrix x;
  x.Rotate(1, 0, 0, kPi / 2);
  // About +x, a quarter turn takes +y to +z.
  ExpectVec(x.Apply(r, KsVec3f(0, 1, 0), 0.0f), 0, 0, 1);
}

TEST(KsMatrix, ZeroAxisRotationIsReportedAndIgnored) {
  KsMatrix m;
  m.Translate(1, 2, 3);
  // The copy taken before the zero-axis call lets the test demand that the matrix and its inverse
  // are bit-for-bit unchanged (eps 0), besides checking the exact report.
  KsMatrix before = m;
  kstest::DiagnosticsCapture capture;
  m.Rotate(0, 0, 0, 1.0f);
  std::string err = capture.Take();
  EXPECT_EQ(err, "KsMatrix::Rotate\n  Zero Vector is specified for Rotation Axis\n");
  ExpectSameElements(m.Elements(), before.Elements(), 0.0f);
  ExpectSameElements(m.InverseElements(), before.InverseElements(), 0.0f);
}

TEST(KsMatrix, AxisJustOutsideUnitLengthStaysFinite) {
  // Squared length 1.008 is inside the band that skips normalisation, so
  // asin would see 1.004 without the clamp.
  KsMatrix m;
  // The axis is not exactly unit, so the result is only checked against a quarter turn about +y
  // within 1e-3.
  m.Rotate(0, 1.004f, 0, kPi / 2);
  for (int i = 0; i < 16; ++i) {
    EXPECT_TRUE(std::isfinite(m.Elements()[i])) << i;
    EXPECT_TRUE(std::isfinite(m.InverseElements()[i])) << i;
  }
  KsVec3f r;
  ExpectVec(m.Apply(r, KsVec3f(0, 0, 1), 0.0f), 1, 0, 0, 1e-3f);
}

TEST(KsMatrix, ScaleByZeroLosesTheInverseForGood) {
  KsMatrix m;
  m.Translate(1, 0, 0);
  kstest::DiagnosticsCapture capture;
  // A zero y scale makes the matrix singular; the report text is compared whole, and the inverse
  // flag is set.
  m.Scale(1, 0, 1);
  std::string err = capture.Take();
  EXPECT_EQ(err,
            "KsMatrix::Scale()\n  Multiplied by zero.\n"
            "  Inverted Matrix Does Not Work Any More.\n");
  EXPECT_EQ(m.IsInverseInvalid(), 1);

  KsMatrix before = m;
  // With the inverse lost, Invert fails and leaves the forward elements untouched. GetInverse
  // fails without writing, so the sentinel 42 survives.
  EXPECT_EQ(m.Invert(), KS_ERR);
  ExpectSameElements(m.Elements(), before.Elements(), 0.0f);
  float out[16] = {0};
  out[0] = 42.0f;
  EXPECT_EQ(m.GetInverse(out), KS_ERR);
  EXPECT_EQ(out[0], 42.0f);

  KsVec3f r;
  // The forward matrix still works: (1, 5, 1) scales to (1, 0, 1), then the translation gives (2,
  // 0, 1).
  ExpectVec(m.Apply(r, KsVec3f(1, 5, 1), 1.0f), 2, 0, 1);

  // Later non-zero scales keep the flag; only Identity clears it.
  m.Scale(2, 2, 2);
  EXPECT_EQ(m.IsInverseInvalid(), 1);
  m.Identity();
  EXPECT_EQ(m.IsInverseInvalid(), 0);
  // After Identity the inverse is valid again, so Invert succeeds.
  EXPECT_EQ(m.Invert(), 0);
}

TEST(KsMatrix, InvertSwapsMatrixAndInverse) {
  KsMatrix m;
  m.Translate(1, 2, 3);
  m.Rotate(1, 1, 0, 0.7f);
  m.Scale(2, 3, 4);
  KsMatrix before = m;
  // Exact equality (eps 0) in both directions requires Invert to exchange the stored forward and
  // inverse arrays rather than recompute them.
  EXPECT_EQ(m.Invert(), 0);
  ExpectSameElements(m.Elements(), before.InverseElements(), 0.0f);
  ExpectSameElements(m.InverseElements(), before.Elements(), 0.0f);
}

TEST(KsMatrix, ProductKeepsTheInverseInReverseOrder) {
  KsMatrix a, b;
  a.Translate(1, -2, 0.5f);
  a.Rotate(0, 1, 1, 1.2f);
  b.Scale(0.5f, 2, 3);
  b.Rotate(1, 0, 0, -0.4f);
  // Multiply(a, b) applies b first and then a, as the step-by-step comparison below shows.
  // ApplyInverse on the product undoes both, which needs the inverse in reverse order.
  KsMatrix p = KsMatrix::Multiply(a, b);
  EXPECT_EQ(p.IsInverseInvalid(), 0);

  KsVec3f v(0.3f, -1.5f, 2.0f), viaB, viaAB, direct, back;
  b.Apply(viaB, v, 1.0f);
  a.Apply(viaAB, viaB, 1.0f);
  p.Apply(direct, v, 1.0f);
  ExpectVec(direct, viaAB.x, viaAB.y, viaAB.z, 1e-4f);
  p.ApplyInverse(back, direct, 1.0f);
  ExpectVec(back, v.x, v.y, v.z, 1e-4f);

  // The matrix times its inverse is the identity.
  KsMatrix inv = p;
  ASSERT_EQ(inv.Invert(), 0);
  // The product of p and its swapped inverse must be the identity within 1e-4, since error builds
  // up over the composed operations.
  ExpectIdentity(KsMatrix::Multiply(p, inv).Elements(), 1e-4f);
}

TEST(KsMatrix, ProductWithALostInverseHasNone) {
  KsMatrix good, singular;
  good.Translate(1, 2, 3);
  {
    kstest::DiagnosticsCapture quiet;
    singular.Scale(0, 1, 1);
  }
  // A lost inverse on either side of the product loses it in the result, whichever order the
  // matrices are multiplied in.
  for (int order = 0; order < 2; ++order) {
    KsMatrix p =
        order == 0 ? KsMatrix::Multiply(good, singular) : KsMatrix::Multiply(singular, good);
    EXPECT_EQ(p.IsInverseInvalid(), 1);
    EXPECT_EQ(p.Invert(), KS_ERR);
  }
}

TEST(KsMatrix, GetMatrixIsColumnMajorAndTranslationIsTheLastColumn) {
  KsMatrix m;
  m.Translate(1, 2, 3);
  float out[16];
  // Column-major layout: the translation sits at indices 12 to 14, and index 3, the last entry of
  // the first column, stays 0. GetInverse places the negated translation at the same indices.
  EXPECT_EQ(m.GetMatrix(out), 0);
  EXPECT_EQ(out[12], 1.0f);
  EXPECT_EQ(out[13], 2.0f);
  EXPECT_EQ(out[14], 3.0f);
  EXPECT_EQ(out[3], 0.0f);
  EXPECT_EQ(m.GetInverse(out), 0);
  EXPECT_EQ(out[12], -1.0f);
  EXPECT_EQ(out[14], -3.0f);

  float x, y, z;
  // Both GetTranslation overloads read the same last column.
  EXPECT_EQ(m.GetTranslation(x, y, z), 0);
  EXPECT_EQ(x, 1.0f);
  EXPECT_EQ(y, 2.0f);
  EXPECT_EQ(z, 3.0f);
  KsVec3f t;
  m.GetTranslation(t);
  ExpectVec(t, 1, 2, 3, 0.0f);
}

TEST(KsMatrix, AxisAngleOfTheIdentityIsNoTurnAboutY) {
  KsMatrix m;
  float x, y, z, a;
  // The identity is no turn about any axis; the code reports the fixed choice of axis (0, 1, 0)
  // with angle 0.
  EXPECT_EQ(m.GetAxisAngle(x, y, z, a), 0);
  EXPECT_EQ(x, 0.0f);
  EXPECT_EQ(y, 1.0f);
  EXPECT_EQ(z, 0.0f);
  EXPECT_EQ(a, 0.0f);
}

// The axis and angle read back describe the same rotation as the one built.
void ExpectAxisAngleRoundTrip(KsVec3f axis, float angle, KsVec3f expectAxis, float expectAngle) {
  // Labels every failure inside the helper with the input axis and angle.
  SCOPED_TRACE(testing::Message() << "axis " << axis.x << " " << axis.y << " " << axis.z
                                  << " angle " << angle);
  KsMatrix m;
  m.Rotate(axis.x, axis.y, axis.z, angle);
  KsRotation r;
  EXPECT_EQ(m.GetRotation(r), 0);
  // Reads x, y and z as three consecutive floats starting at axis.x, and requires each to be
  // finite.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(std::isfinite((&r.axis.x)[i]));
  EXPECT_NEAR(r.axis.Length(), 1.0f, 1e-4f);
  // A half turn's axis has no sign.
  float sign =
      (r.axis.Dot(expectAxis) < 0.0f && std::fabs(expectAngle - kPi) < 1e-3f) ? -1.0f : 1.0f;
  ExpectVec(r.axis * sign, expectAxis.x, expectAxis.y, expectAxis.z, 1e-3f);
  EXPECT_NEAR(r.angle, expectAngle, 1e-3f);

  KsMatrix again;
  // Rebuilding from the read-back rotation must reproduce the original elements within 1e-3.
  again.Rotate(r);
  ExpectSameElements(again.Elements(), m.Elements(), 1e-3f);
}

TEST(KsMatrix, AxisAngleRoundTrips) {
  // The components 1, 2, 3 square to 1 + 4 + 9 = 14, so dividing by sqrt(14) makes diag unit
  // length.
  const float s = 1.0f / std::sqrt(14.0f);
  KsVec3f diag(1 * s, 2 * s, 3 * s);
  ExpectAxisAngleRoundTrip(KsVec3f(1, 0, 0), 1.0f, KsVec3f(1, 0, 0), 1.0f);
  ExpectAxisAngleRoundTrip(diag, 1.0f, diag, 1.0f);
  // acos gives at most pi: four radians read back as 2 pi - 4 the other way.
  ExpectAxisAngleRoundTrip(KsVec3f(0, 1, 0), 4.0f, KsVec3f(0, -1, 0), 2 * kPi - 4.0f);
  ExpectAxisAngleRoundTrip(diag, 4.0f, diag * -1.0f, 2 * kPi - 4.0f);
  // Half turns: the cross product vanishes, the axis comes from R + I.
  ExpectAxisAngleRoundTrip(KsVec3f(1, 0, 0), kPi, KsVec3f(1, 0, 0), kPi);
  ExpectAxisAngleRoundTrip(KsVec3f(0, 0, 1), kPi, KsVec3f(0, 0, 1), kPi);
  ExpectAxisAngleRoundTrip(diag, kPi, diag, kPi);
}

TEST(KsMatrix, AxisAngleIgnoresUniformScale) {
  KsMatrix m;
  // A uniform scale of 3 composed with the rotation must not disturb the recovered axis or angle.
  m.Scale(3, 3, 3);
  m.Rotate(0, 0, 1, 0.5f);
  float x, y, z, a;
  m.GetAxisAngle(x, y, z, a);
  EXPECT_NEAR(z, 1.0f, 1e-4f);
  EXPECT_NEAR(a, 0.5f, 1e-4f);
}

TEST(KsMatrix, AssignmentCopiesMatrixInverseAndFlag) {
  KsMatrix m;
  {
    kstest::DiagnosticsCapture quiet;
    m.Scale(0, 1, 1);
  }
  KsMatrix c;
  // Assignment copies the forward elements and also the lost-inverse flag.
  c = m;
  EXPECT_EQ(c.IsInverseInvalid(), 1);
  ExpectSameElements(c.Elements(), m.Elements(), 0.0f);
  EXPECT_STREQ(c.GetClassName(), "KsMatrix");
}

}  // namespace
