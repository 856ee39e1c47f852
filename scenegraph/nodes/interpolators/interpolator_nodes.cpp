/*
 * Interpolator nodes turn each incoming fraction event into a value event blended between two
 * neighbouring key values. The base constructor registers the fraction event-in and the key list,
 * and each subclass constructor adds its keyValue list through RegisterKeyValues. On an event,
 * ExecSpecialEvent runs TakeFraction (name, route and type checks) and FindInterval (which pair of
 * keys brackets the fraction, and with what weights). It then blends one value pair (scalar,
 * position, colour), an axis and angle pair (orientation), or whole blocks of points (coordinate,
 * normal), and hands the result to the router through SendValue.
 */
#include "scenegraph/nodes/interpolators/interpolator_nodes.h"

#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "scenegraph/core/diagnostics/diagnostics.h"
#include "scenegraph/core/object/node_factory.h"
#include "scenegraph/core/partition/partition.h"
#include "scenegraph/core/events/router.h"
#include "scenegraph/nodes/node_helpers.h"

KS_NODE_CLASS_IMPL(KsInterpolatorBase, KsNode)
KS_NODE_CLASS_IMPL(KsScalarInterpolator, KsInterpolatorBase)
KS_NODE_CLASS_IMPL(KsPositionInterpolator, KsInterpolatorBase)
KS_NODE_CLASS_IMPL(KsColorInterpolator, KsInterpolatorBase)
KS_NODE_CLASS_IMPL(KsOrientationInterpolator, KsInterpolatorBase)
KS_NODE_CLASS_IMPL(KsCoordinateInterpolator, KsInterpolatorBase)
KS_NODE_CLASS_IMPL(KsNormalInterpolator, KsInterpolatorBase)

namespace {
const float kPi = 3.1415927f;
// Whole turns added to bring two key angles together; angles further apart
// than this (or infinite) are blended as they stand.
constexpr int kMaxTurns = 1024;

// Weighted mean per component: w0 weighs first and w1 weighs second, with span = w0 + w1; e.g.
// first 10, second 20, w0 0.75, w1 0.25, span 1 gives 12.5.
void Blend(float* out, const float* first, const float* second, int n, float w0, float w1,
           float span) {
  for (int c = 0; c < n; ++c) out[c] = (second[c] * w1 + first[c] * w0) / span;
}

KsVec3f BlendVec(const KsVec3f& first, const KsVec3f& second, float w0, float w1, float span) {
  return KsVec3f((second.x * w1 + first.x * w0) / span, (second.y * w1 + first.y * w0) / span,
                 (second.z * w1 + first.z * w0) / span);
}

// Raises the smaller angle by whole turns until the two lie within pi.
void AlignAngles(float* a0, float* a1) {
  // Written as a negated comparison so a NaN difference also returns with both angles untouched.
  if (!(std::fabs(*a1 - *a0) > kPi)) return;
  float* low = *a0 < *a1 ? a0 : a1;
  float* high = low == a0 ? a1 : a0;
  // Example: a0 0.1, a1 6.0 differ by 5.9; a0 is raised once to about 6.383, now within pi of 6.0,
  // so the blend takes the short way round.
  for (int turn = 0; turn<kMaxTurns&& * high - *low> kPi; ++turn) {
    float raised = *low + 2.0f * kPi;
    if (raised == *low) break;  // too large (or infinite) to move
    *low = raised;
  }
}
}  // namespace

// ---- base ----------------------------------------------------------------

KsInterpolatorBase::KsInterpolatorBase() {
  EnsureRecord();
  RegisterEventIn("fraction");
  RegisterMember("keys", &key, 0);
  // Changes of the field go out under its first name.
  key.Init(this, 0, "key");
  RegisterDone();
}

// The subclass's list is registered as an exposed member named values, and its events go out as
// keyValue, in the same way the base handles keys and key.
void KsInterpolatorBase::RegisterKeyValues(KsField* values) {
  RegisterMember("values", values, 0);
  values->Init(this, 0, "keyValue");
  RegisterDone();
}

// Interpolators draw nothing; traversal just succeeds.
int KsInterpolatorBase::ExecTraverse(KsMatrix*) { return 0; }

// Returns 0 with *fraction set when a value should be computed; 1 means stop, and the caller
// returns *status (0, or KS_ERR after a report).
int KsInterpolatorBase::TakeFraction(const char* header, const char* name, KsField* field,
                                     float* fraction, int* status) {
  *status = 0;
  // An unknown event name is ignored silently when the node has no routes, and is reported
  // otherwise.
  if (!name || std::strcmp(name, "fraction") != 0) {
    if (!GetRouteList()) return 1;
    KsDiagnoseRepeated(kKsSayUnknownEvent, "%s\n Unknown Event : %s\n", header, name ? name : "");
    *status = KS_ERR;
    return 1;
  }
  // Output that goes nowhere is not computed.
  if (!GetRouteList()) return 1;
  // A route may bring any type under this name; only a float is a fraction.
  if (!field || std::strcmp(field->GetClassName(), "KsSFFloat") != 0) {
    KsDiagnoseRepeated(kKsSayEventType, "%s\n Fraction must be SFFloat : %s\n", header,
                       field ? field->GetClassName() : "(null)");
    *status = KS_ERR;
    return 1;
  }
  *fraction = static_cast<KsSFFloat*>(field)->Get();
  return 0;
}

// Scans for the first k with keys[k] <= f < keys[k+1]. Because the range is half-open, f equal to
// the last key finds nothing, and so do fewer than two keys and repeated keys. Example: keys {0,
// 0.5, 1}, f 0.75 gives i 1, w0 0.25, w1 0.25, span 0.5.
int KsInterpolatorBase::FindInterval(float f, int* i, float* w0, float* w1, float* span) const {
  const int n = key.GetCount();
  const float* keys = key.GetElements();
  for (int k = 0; k + 1 < n; ++k) {
    float k0 = keys[k];
    float k1 = keys[k + 1];
    if (k0 <= f && f < k1) {
      *i = k;
      *w0 = k1 - f;
      *w1 = f - k0;
      *span = *w0 + *w1;
      return 0;
    }
  }
  return 1;
}

// Without a router nothing is sent and 0 is returned.
int KsInterpolatorBase::SendValue(KsField* value) {
  KsRouter* router = GetRouteList();
  return router ? router->EventOut(this, "value", value) : 0;
}

// The key values form keys blocks of count / keys points (extra values
// ignored); the output blends blocks i and i + 1 point by point.
int KsInterpolatorBase::BlendBlocks(const char* header, const KsMFVec3f& values, float f,
                                    KsMFVec3f* out) {
  int i = 0;
  float w0 = 0.0f, w1 = 0.0f, span = 0.0f;
  if (FindInterval(f, &i, &w0, &w1, &span) != 0) {
    KsDiagnoseRepeated(kKsSayFractionRange, "%s\n Fraction seems be out of range : %f\n", header,
                       f);
    return KS_ERR;
  }
  // FindInterval succeeded, so there are at least two keys and the division is safe. Example: 3
  // keys and 7 values give m 2, and value 6 is ignored.
  const int m = values.GetCount() / key.GetCount();
  const KsVec3f* v = values.GetElements();
  std::vector<KsVec3f> blended;
  blended.reserve(static_cast<size_t>(m));
  for (int j = 0; j < m; ++j)
    blended.push_back(BlendVec(v[i * m + j], v[(i + 1) * m + j], w0, w1, span));
  // When m is 0, an empty list is sent.
  return out->Set(m, m > 0 ? blended.data() : nullptr);
}

int KsInterpolatorBase::SendBlocksBlend(const char* header, const char* name, KsField* field,
                                        const KsMFVec3f& values) {
  float f = 0.0f;
  int status = 0;
  if (TakeFraction(header, name, field, &f, &status) != 0) return status;
  KsMFVec3f value;
  if (BlendBlocks(header, values, f, &value) != 0) return KS_ERR;
  return SendValue(&value);
}

// ---- scalar, position, colour -------------------------------------------

namespace {
// The template picks one of these overloads by its Event type; all of them use the same weights.
void SetBlend(KsSFFloat* out, const float& first, const float& second, float w0, float w1,
              float span) {
  float result;
  Blend(&result, &first, &second, 1, w0, w1, span);
  out->Set(result);
}

void SetBlend(KsSFVec3f* out, const KsVec3f& first, const KsVec3f& second, float w0, float w1,
              float span) {
  out->Set(BlendVec(first, second, w0, w1, span));
}

void SetBlend(KsSFColor* out, const KsCol& first, const KsCol& second, float w0, float w1,
              float span) {
  // The channels are copied into arrays so that Blend can treat colour as three floats.
  const float a[3] = {first.r, first.g, first.b};
  const float b[3] = {second.r, second.g, second.b};
  float c[3];
  Blend(c, a, b, 3, w0, w1, span);
  out->Set(c[0], c[1], c[2]);
}
}  // namespace

// A fraction outside the keys sends nothing and is no error here.
template <class Event, class Values>
int KsInterpolatorBase::SendPairBlend(const char* header, const char* name, KsField* field,
                                      const Values& values) {
  float f = 0.0f;
  int status = 0;
  if (TakeFraction(header, name, field, &f, &status) != 0) return status;
  int i = 0;
  float w0, w1, span;
  if (FindInterval(f, &i, &w0, &w1, &span) != 0) return 0;
  // Get can give null when keyValue is shorter than key; nothing is sent and KS_ERR is returned.
  const auto* first = values.Get(i);
  const auto* second = values.Get(i + 1);
  if (!first || !second) return KS_ERR;
  Event value;
  SetBlend(&value, *first, *second, w0, w1, span);
  return SendValue(&value);
}

KsScalarInterpolator::KsScalarInterpolator() {
  EnsureRecord();
  RegisterKeyValues(&keyValue);
}

// Null when memory runs out.
KsNode* KsScalarInterpolator::NewInstance() { return new (std::nothrow) KsScalarInterpolator(); }

int KsScalarInterpolator::ExecSpecialEvent(const char* name, KsField* field, KsNode*) {
  return SendPairBlend<KsSFFloat>("KsScalarInterpolator::ExecSpecialEvent()", name, field,
                                  keyValue);
}

KsPositionInterpolator::KsPositionInterpolator() {
  EnsureRecord();
  RegisterKeyValues(&keyValue);
}

KsNode* KsPositionInterpolator::NewInstance() {
  return new (std::nothrow) KsPositionInterpolator();
}

int KsPositionInterpolator::ExecSpecialEvent(const char* name, KsField* field, KsNode*) {
  return SendPairBlend<KsSFVec3f>("KsPositionInterpolator::ExecSpecialEvent()", name, field,
                                  keyValue);
}

KsColorInterpolator::KsColorInterpolator() {
  EnsureRecord();
  RegisterKeyValues(&keyValue);
}

KsNode* KsColorInterpolator::NewInstance() { return new (std::nothrow) KsColorInterpolator(); }

int KsColorInterpolator::ExecSpecialEvent(const char* name, KsField* field, KsNode*) {
  return SendPairBlend<KsSFColor>("KsColorInterpolator::ExecSpecialEvent()", name, field, keyValue);
}

// ---- orientation ---------------------------------------------------------

KsOrientationInterpolator::KsOrientationInterpolator() {
  EnsureRecord();
  RegisterKeyValues(&keyValue);
}

KsNode* KsOrientationInterpolator::NewInstance() {
  return new (std::nothrow) KsOrientationInterpolator();
}

int KsOrientationInterpolator::ExecSpecialEvent(const char* name, KsField* field, KsNode*) {
  const char* header = "KsOrientationInterpolator::ExecSpecialEvent()";
  float f = 0.0f;
  int status = 0;
  if (TakeFraction(header, name, field, &f, &status) != 0) return status;
  int i = 0;
  float w0, w1, span;
  if (FindInterval(f, &i, &w0, &w1, &span) != 0) {
    KsDiagnoseRepeated(kKsSayFractionRange, "%s\n Fraction seems to be out of range : %f\n", header,
                       f);
    return KS_ERR;
  }
  const KsRotation* first = keyValue.Get(i);
  const KsRotation* second = keyValue.Get(i + 1);
  if (!first || !second) return KS_ERR;
  // Axes are blended component by component and then renormalised, not turned along a sphere.
  KsVec3f axis = BlendVec(first->axis, second->axis, w0, w1, span);
  axis.Normalize();
  float a0 = first->angle;
  float a1 = second->angle;
  AlignAngles(&a0, &a1);
  KsSFRotation value;
  // Example: a0 0.1, a1 6.0, w0 = w1 = 0.5, span 1: aligned a0 is 6.383, so the angle is about
  // 6.19 rather than 3.05.
  value.Set(KsRotation(axis.x, axis.y, axis.z, (a1 * w1 + a0 * w0) / span));
  return SendValue(&value);
}

// ---- coordinate, normal --------------------------------------------------

KsCoordinateInterpolator::KsCoordinateInterpolator() {
  EnsureRecord();
  RegisterKeyValues(&keyValue);
}

KsNode* KsCoordinateInterpolator::NewInstance() {
  return new (std::nothrow) KsCoordinateInterpolator();
}

int KsCoordinateInterpolator::ExecSpecialEvent(const char* name, KsField* field, KsNode*) {
  return SendBlocksBlend("KsCoordinateInterpolator::ExecSpecialEvent()", name, field, keyValue);
}

KsNormalInterpolator::KsNormalInterpolator() {
  EnsureRecord();
  RegisterKeyValues(&keyValue);
}

KsNode* KsNormalInterpolator::NewInstance() { return new (std::nothrow) KsNormalInterpolator(); }

int KsNormalInterpolator::ExecSpecialEvent(const char* name, KsField* field, KsNode*) {
  return SendBlocksBlend("KsNormalInterpolator::ExecSpecialEvent()", name, field, keyValue);
}

// ---- registration --------------------------------------------------------

void KsRegisterInterpolatorNodes() {
  // Each node type name builds its class through KsMakeNode, which gives null when memory runs
  // out.
  KsRegisterNodeConstructor("ScalarInterpolator", KsMakeNode<KsScalarInterpolator>);
  KsRegisterNodeConstructor("PositionInterpolator", KsMakeNode<KsPositionInterpolator>);
  KsRegisterNodeConstructor("CoordinateInterpolator", KsMakeNode<KsCoordinateInterpolator>);
  KsRegisterNodeConstructor("OrientationInterpolator", KsMakeNode<KsOrientationInterpolator>);
  KsRegisterNodeConstructor("NormalInterpolator", KsMakeNode<KsNormalInterpolator>);
  KsRegisterNodeConstructor("ColorInterpolator", KsMakeNode<KsColorInterpolator>);
}
