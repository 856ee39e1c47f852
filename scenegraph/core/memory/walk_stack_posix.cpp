// The walk stack where threads are POSIX threads: a thread of its own that
// the caller waits for. The Windows build runs walks on a fiber instead
// (walk_stack_win32.cpp).
#if !defined(_WIN32)

#include <pthread.h>

#include "scenegraph/core/memory/walk_stack.h"

namespace {
struct Job {
  void (*work)(void*);
  void* context;
};

void* RunJob(void* p) {
  Job* job = static_cast<Job*>(p);
  job->work(job->context);
  return nullptr;
}
}  // namespace

int KsRunOnStackOfItsOwn(void (*work)(void*), void* context) {
  Job job{work, context};
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) return 1;
  pthread_t thread;
  const bool started = pthread_attr_setstacksize(&attr, KS_WALK_STACK_BYTES) == 0 &&
                       pthread_create(&thread, &attr, RunJob, &job) == 0;
  pthread_attr_destroy(&attr);
  if (!started) return 1;
  pthread_join(thread, nullptr);
  return 0;
}

#endif
