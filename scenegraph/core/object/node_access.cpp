// Typed access to the data nodes (Color, Coordinate, Normal,
// TextureCoordinate) whose lists geometry reads; each keeps its list as its
// first member.
#include <cstring>

#include "scenegraph/core/diagnostics/diagnostics.h"
#include "scenegraph/core/fields/mf_fields.h"
#include "scenegraph/core/object/node.h"

namespace {
// Compares exact class names, so a node of any other class name fails even if its members match.
bool IsClass(KsNode* node, const char* name) {
  return std::strcmp(node->GetClassName(), name) == 0;
}

// The list field, checked so that a node class with another first member
// cannot be mistaken for a data node.
KsField* FirstField(KsNode* node, const char* listClass) {
  // Only member 0 is looked at: a missing member, an empty field or a field of another class gives
  // null, and callers pass that null on without a report of their own.
  const KsMemberTable* m = node->GetMember(0);
  if (!m || !m->field || std::strcmp(m->field->GetClassName(), listClass) != 0) return nullptr;
  return m->field;
}

// A null node gives null quietly, while a node of the wrong class is reported under kKsSayNodeType
// with its own class name; a right class can still yield null from FirstField.
template <class List>
List* ListOf(KsNode* node, const char* operation, const char* className, const char* listClass,
             const char* mismatch) {
  if (!node) return nullptr;
  if (!IsClass(node, className)) {
    KsDiagnoseRepeated(kKsSayNodeType, "%s\n%s\n  %s is given.\n", operation, mismatch,
                       node->GetClassName());
    return nullptr;
  }
  return static_cast<List*>(FirstField(node, listClass));
}

// The return type follows list->Get, so one template serves the KsCol, KsVec3f and KsVec2f lists;
// a null list from ListOf passes through as null without a second report.
template <class List>
auto ElementOf(List* list, int i, const char* operation) -> decltype(list->Get(i)) {
  if (!list) return nullptr;
  // Only the upper bound is checked here: with 3 elements, index 3 is reported as "Index 3 ...
  // Maximum 3" and gives null.
  if (i >= list->GetCount()) {
    KsDiagnoseRepeated(kKsSayIndexRange, "%s\n  Index %d is out of range.\n  Maximum %d\n",
                       operation, i, list->GetCount());
    return nullptr;
  }
  return list->Get(i);  // a negative index gets the list's own report
}
}  // namespace

KsCol* KsNode::GetColor(KsNode* node, int i) {
  // One name feeds both the class report and the index report, so either one names this accessor.
  const char op[] = "KsNode::GetColor()";
  return ElementOf(
      ListOf<KsMFColor>(node, op, "KsColor", "KsMFColor", "  Source node is not a Color node."), i,
      op);
}

KsVec3f* KsNode::GetCoord(KsNode* node, int i) {
  const char op[] = "KsNode::GetCoord()";
  return ElementOf(ListOf<KsMFVec3f>(node, op, "KsCoordinate", "KsMFVec3f",
                                     "  Source node is not a Coordinate node."),
                   i, op);
}

KsVec3f* KsNode::GetNormal(KsNode* node, int i) {
  const char op[] = "KsNode::GetNormal()";
  return ElementOf(
      ListOf<KsMFVec3f>(node, op, "KsNormal", "KsMFVec3f", "  Source node is not a Normal node."),
      i, op);
}

KsVec2f* KsNode::GetTexCoord(KsNode* node, int i) {
  const char op[] = "KsNode::GetTexCoord()";
  return ElementOf(ListOf<KsMFVec2f>(node, op, "KsTextureCoordinate", "KsMFVec2f",
                                     "  Source node is not a TextureCoordinate node."),
                   i, op);
}

// Returns the whole list with no index check, and unlike the element accessors it accepts either
// of two classes, both of which keep a KsMFVec3f first.
KsMFVec3f* KsNode::GetMFVec3f(KsNode* node) {
  if (!node) return nullptr;
  if (!IsClass(node, "KsCoordinate") && !IsClass(node, "KsNormal")) {
    KsDiagnoseRepeated(kKsSayNodeType,
                       "KsNode::GetMFVec3f()\n  Node must be KsCoordinate or KsNormal.\n");
    return nullptr;
  }
  return static_cast<KsMFVec3f*>(FirstField(node, "KsMFVec3f"));
}

KsMFVec2f* KsNode::GetMFVec2f(KsNode* node) {
  if (!node) return nullptr;
  if (!IsClass(node, "KsTextureCoordinate")) {
    KsDiagnoseRepeated(kKsSayNodeType,
                       "KsNode::GetMFVec2f()\n  Node must be KsTextureCoordinate.\n");
    return nullptr;
  }
  return static_cast<KsMFVec2f*>(FirstField(node, "KsMFVec2f"));
}

KsMFColor* KsNode::GetMFColor(KsNode* node) {
  if (!node) return nullptr;
  if (!IsClass(node, "KsColor")) {
    KsDiagnoseRepeated(kKsSayNodeType, "KsNode::GetMFColor()\n  Node must be KsColor.\n");
    return nullptr;
  }
  return static_cast<KsMFColor*>(FirstField(node, "KsMFColor"));
}
