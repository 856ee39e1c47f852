// Running a walk over the scene on a stack sized from the depth bound, so
// that a world as deep as the bound allows is read, drawn, boxed and written
// whatever stack the caller has. The walk stays on the calling thread where
// the platform allows it (a fiber on Windows, where the OpenGL context
// belongs to the thread), and on a waiting thread of its own elsewhere.
#pragma once

#include <new>

#include "scenegraph/core/node_depth.h"

// Runs work(context) on a stack of KS_WALK_STACK_BYTES and returns when it
// has ended: 0, also when the caller is on that stack already (a walk inside
// a walk runs on). 1 when no such stack could be made: work ran on the
// caller's stack.
int KsRunOnWalkStack(void (*work)(void*), void* context);

// 1 while a walk runs on the walk stack.
int KsWalkStackInUse();

// The platform's part: work(context) on a new stack of KS_WALK_STACK_BYTES,
// returning when it has ended (0), or 1 without running it when no such
// stack can be made.
int KsRunOnStackOfItsOwn(void (*work)(void*), void* context);

// work() on the walk stack; memory running out there (std::bad_alloc) is
// thrown again on the caller's side, where the caller handles it.
template <class Work>
void KsOnWalkStack(Work&& work) {
  struct Job {
    Work* work;
    bool outOfMemory;
    static void Run(void* p) {
      Job* job = static_cast<Job*>(p);
      try {
        (*job->work)();
      } catch (const std::bad_alloc&) {
        job->outOfMemory = true;
      }
    }
  } job{&work, false};
  KsRunOnWalkStack(&Job::Run, &job);
  if (job.outOfMemory) throw std::bad_alloc();
}
