// Compiled, never linked, by bool_default_refused.cmake: PROBE picks one
// way of giving a boolean. Probe 0 gives KSBOOL values and must build; every
// other probe gives a C++ bool, which converts to 1 (FALSE here), and must
// be refused.
#include "scenegraph/core/fields/mf_fields.h"
#include "scenegraph/core/fields/sf_fields.h"
#include "scenegraph/nodes/node_class.h"
#include "scenegraph/nodes/node_helpers.h"

class KsBoolProbe : public KsNode {
 public:
#if PROBE == 1
  KS_FIELD(KsSFBool, solid, field, true);
#elif PROBE == 2
  KS_FIELD(KsSFBool, enabled, exposedField, false);
#elif PROBE == 3
  KS_FIELD(KsSFInt, whichChoice, exposedField, true);
#elif PROBE == 4
  KS_FIELD(KsMFBool, flags, field, {true, false});
#else
  KS_FIELD(KsSFBool, solid, field, KS_TRUE);
  KS_FIELD(KsSFBool, enabled, exposedField, KS_FALSE);
  KS_FIELD(KsMFBool, flags, field, {KS_TRUE, KS_FALSE});
#endif
};

int KsBoolProbeSets(KsSFBool* field, KsNode* node) {
#if PROBE == 5
  return field->Set(true);
#elif PROBE == 6
  return KsSendBool(node, "isActive", false);
#else
  return field->Set(KS_FALSE) + KsSendBool(node, "isActive", KS_TRUE);
#endif
}
