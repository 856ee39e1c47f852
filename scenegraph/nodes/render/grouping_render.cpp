// Drawing of the grouping nodes.
#include "scenegraph/core/diagnostics/diagnostics.h"
#include "scenegraph/nodes/bindable/bindable_nodes.h"
#include "scenegraph/nodes/grouping/grouping_nodes.h"
#include "scenegraph/nodes/render/primitive_buffer.h"
#include "scenegraph/nodes/render/render_traversal.h"

int KsGroup::ExecTraverse(KsMatrix* matrix) { return KsTraverseGroup(this, &children, matrix); }

int KsAnchor::ExecTraverse(KsMatrix* matrix) {
  KsTraverseGroup(this, &children, matrix);
  return 0;
}

int KsCollision::ExecTraverse(KsMatrix* matrix) {
  KsTraverseGroup(this, &children, matrix);
  return 0;
}

// The children move with the local matrix; a stop signalled below does not
// reach the transform's siblings.
int KsTransform::ExecTraverse(KsMatrix* matrix) {
  KsMatrix local;
  BuildMatrix(&local);
  KsMatrix world;
  if (matrix) world = *matrix;
  world = KsMatrix::Multiply(world, local);

  KsMatrix& current = KsCurrentMatrix();
  const KsMatrix saved = current;
  current = KsMatrix::Multiply(saved, local);
  KsTraverseGroup(this, &children, &world);
  current = saved;
  return 0;
}

// Drawn as a group: the turn toward the viewer is not done.
int KsBillboard::ExecTraverse(KsMatrix* matrix) {
  KsTraverseGroup(this, &children, matrix);
  KsDiagnoseRepeated(kKsSayBillboard,
                     "KsBillboard::ExecTraverse\n  Warning : Not Completed Yet.\n");
  return 0;
}

// Without a bound viewpoint the first level is drawn. A level the list does
// not have is a walk warning of the list's own words.
int KsLOD::ExecTraverse(KsMatrix* matrix) {
  KsMatrix identity;
  KsViewpoint* bound = KsViewpoint::GetBound();
  const KsMatrix& current = matrix ? *matrix : identity;
  const KsVec3f* eye = bound ? &bound->position.Get() : nullptr;
  if (LevelIndex(current, eye) >= level.GetCount() && !KsTakeRepeatedTurn(kKsSayIndexRange))
    return 0;
  return KsTraverseNode(SelectLevel(current, eye), matrix);
}

// A choice the list does not have is told as the LOD's level is.
int KsSwitch::ExecTraverse(KsMatrix* matrix) {
  if (whichChoice.Get() >= choice.GetCount() && !KsTakeRepeatedTurn(kKsSayIndexRange)) return 0;
  return KsTraverseNode(GetChosen(), matrix);
}
