#include "scenegraph/core/partition/read_context.h"

#include "scenegraph/core/reading/local_heap.h"

namespace {
KsReadContext*& Innermost() {
  static KsReadContext* innermost = nullptr;
  return innermost;
}
}  // namespace

KsReadContext::KsReadContext(const char* path, KsReadErrors* errors, KsWordNode* root)
    : outer_(Innermost()),
      file_(path != nullptr),
      folder_(KsFolderOfPath(path)),
      errors_(errors),
      // The word tree is the read's too: the allowance is open before it
      // is built. Words a reader of an outer read weighed already are not
      // weighed again.
      allowance_(KsReadUnderWay() ? nullptr : root) {
  Innermost() = this;
}

KsReadContext::~KsReadContext() { Innermost() = outer_; }

KsReadContext* KsReadContext::Current() { return Innermost(); }

bool KsReadContext::InFile() {
  for (KsReadContext* read = Innermost(); read; read = read->outer_)
    if (read->file_) return true;
  return false;
}

void KsReadContext::LetGo() {
  releases_.End();
  externFiles_.End();
}

void KsResetReads() {
  Innermost() = nullptr;
  KsReadErrorScope::Reset();
  KsReadReleaseScope::Reset();
  // EXTERNPROTO files and instances being built, the allowance and its
  // rules.
  KsResetProtoGlobals();
  KsSetLocalHeapLimit(0);
}
