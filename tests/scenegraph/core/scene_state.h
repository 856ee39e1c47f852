// Where every fixture of the scene graph starts and ends: the core's module
// state as a fresh process has it, so that no test depends on another's.
#ifndef KS_TESTS_SCENE_STATE_H
#define KS_TESTS_SCENE_STATE_H

#include "scenegraph/core/diagnostics/diagnostics.h"
#include "scenegraph/core/events/router.h"
#include "scenegraph/core/events/sensor_table.h"
#include "scenegraph/core/object/node.h"
#include "scenegraph/core/object/node_containment.h"
#include "scenegraph/core/object/node_factory.h"
#include "scenegraph/core/partition/partition_hooks.h"
#include "scenegraph/core/partition/read_context.h"
#include "scenegraph/core/writing/write_context.h"

namespace kstest {

// No read under way and every part of reading at its start; node and route
// counters zero; diagnostics to stderr with every repeat limit whole; no
// containment counts, write contexts or sensor ids; no node class and no
// scene hook registered (a fixture registers the classes it reads).
inline void ResetSceneState() {
  KsResetReads();
  KsNode::ResetGlobals();
  KsRouter::ResetGlobals();
  KsResetDiagnostics();
  KsResetContainmentChecks();
  KsResetWriteContexts();
  KsSensorTable::Reset();
  KsResetSceneHooks();
  KsResetNodeFactory();
}

}  // namespace kstest

#endif
