#include "scenegraph/core/partition/read_context.h"

#include "scenegraph/core/protos/proto_interface.h"

namespace {
KsReadContext*& Innermost() {
  static KsReadContext* innermost = nullptr;
  return innermost;
}
}  // namespace

KsReadContext::KsReadContext(const char* path, KsReadErrors* errors)
    : outer_(Innermost()),
      folder_(KsFolderOfPath(path)),
      errors_(errors),
      // The word tree is the read's too: the allowance is open before it
      // is built.
      allowance_(nullptr) {
  Innermost() = this;
}

KsReadContext::~KsReadContext() { Innermost() = outer_; }

KsReadContext* KsReadContext::Current() { return Innermost(); }

void KsResetReads() {
  Innermost() = nullptr;
  KsResetReadErrors();
  // The allowance and its rules too.
  KsResetProtoGlobals();
}
