// Where every fixture of the node library starts and ends: the core's module
// state and the library's own as a fresh process has them.
#ifndef KS_TESTS_NODE_LIBRARY_STATE_H
#define KS_TESTS_NODE_LIBRARY_STATE_H

#include "scenegraph/core/scene_state.h"
#include "scenegraph/nodes/bindable/bindable_nodes.h"
#include "scenegraph/nodes/render/primitive_buffer.h"
#include "scenegraph/nodes/render/render_traversal.h"

namespace kstest {

// ResetSceneState, and nothing bound, the drawing walk and the primitive
// buffer at their start. No node class is registered: a fixture that reads
// the library's nodes calls KsRegisterNodeLibrary after.
inline void ResetNodeLibraryState() {
  ResetSceneState();
  KsResetBindings();
  KsResetRenderTraversal();
  KsResetPrimitiveBuffer();
}

}  // namespace kstest

#endif
