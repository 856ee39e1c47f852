// The walk stack on Windows: a fiber of the calling thread, so that the walk
// keeps the thread's OpenGL context and everything else the thread holds.
#include <windows.h>

#include "scenegraph/core/memory/walk_stack.h"

namespace {
struct Job {
  void (*work)(void*);
  void* context;
  LPVOID caller;
};

VOID CALLBACK RunJob(LPVOID p) {
  Job* job = static_cast<Job*>(p);
  job->work(job->context);
  // A fiber's procedure must not return: the caller deletes it.
  SwitchToFiber(job->caller);
}

// GetCurrentFiber reads the thread block through fs:, which GCC 12 takes for
// an access past an empty array.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
LPVOID CurrentFiber() { return GetCurrentFiber(); }
#pragma GCC diagnostic pop
}  // namespace

int KsRunOnStackOfItsOwn(void (*work)(void*), void* context) {
  const bool converted = IsThreadAFiber() == FALSE;
  LPVOID caller = converted ? ConvertThreadToFiber(nullptr) : CurrentFiber();
  if (!caller) return 1;
  Job job{work, context, caller};
  LPVOID fiber =
      CreateFiberEx(64 * 1024, KS_WALK_STACK_BYTES, FIBER_FLAG_FLOAT_SWITCH, RunJob, &job);
  if (fiber) {
    SwitchToFiber(fiber);
    DeleteFiber(fiber);
  }
  if (converted) ConvertFiberToThread();
  return fiber ? 0 : 1;
}
