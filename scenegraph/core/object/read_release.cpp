#include "scenegraph/core/object/read_release.h"

#include "scenegraph/core/object/node.h"
#include "scenegraph/core/reading/read_allowance.h"

namespace {
KsReadReleaseScope*& Current() {
  static KsReadReleaseScope* current = nullptr;
  return current;
}
}  // namespace

KsReadReleaseScope::KsReadReleaseScope() : outer_(Current()) { Current() = this; }

KsReadReleaseScope::~KsReadReleaseScope() { End(); }

void KsReadReleaseScope::Reset() { Current() = nullptr; }

void KsReadReleaseScope::End() {
  if (ended_) return;
  ended_ = true;
  Current() = outer_;
  // Each is a reference of its own: a node freed here may release others
  // of the list, which their own entries still hold.
  std::vector<KsNode*> held;
  held.swap(held_);
  for (KsNode* node : held) KsNode::Unref(node);
}

void KsReleaseAfterRead(KsNode* node) {
  if (!node) return;
  KsReadReleaseScope* scope = Current();
  if (scope && node->GetRefCount() <= 1 && node->IsLabelled()) {
    KsReadChargeSteps(1);
    scope->held_.push_back(node);
    return;
  }
  KsNode::Unref(node);
}

long long KsReadReleasesPending() {
  KsReadReleaseScope* scope = Current();
  return scope ? static_cast<long long>(scope->held_.size()) : 0;
}
