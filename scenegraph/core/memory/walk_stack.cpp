#include "scenegraph/core/memory/walk_stack.h"

namespace {
int& Walking() {
  static int walking = 0;
  return walking;
}
}  // namespace

int KsWalkStackInUse() { return Walking(); }

int KsRunOnWalkStack(void (*work)(void*), void* context) {
  // A walk inside a walk (an export inside a frame) is deep enough already.
  if (Walking() != 0) {
    work(context);
    return 0;
  }
  Walking() = 1;
  const int made = KsRunOnStackOfItsOwn(work, context);
  Walking() = 0;
  if (made == 0) return 0;
  work(context);
  return 1;
}
