#include "scenegraph/nodes/render/render_traversal.h"

#include <cstring>

#include "scenegraph/core/math/matrix.h"
#include "scenegraph/core/fields/mf_fields.h"
#include "scenegraph/core/object/node.h"
#include "scenegraph/core/events/sensor_table.h"
#include "scenegraph/core/memory/allowance.h"

namespace {

// The depth of the walk and the checks of its cycle guard. The nodes on
// the path carry a mark of their own instead of being listed, so the check
// is one look at any depth.
struct TraversePath {
  int depth = 0;
  long long checks = 0;
};

TraversePath& Path() {
  static TraversePath path;
  return path;
}

// The weight of the world being drawn: bytes of the files it was read from.
int64_t& WorldBytes() {
  static int64_t bytes = 0;
  return bytes;
}

KsAllowance FrameAllowance() {
  KsAllowanceRule rule;
  rule.floor = KS_FRAME_WORK_FLOOR;
  rule.perByte = KS_FRAME_WORK_PER_BYTE;
  KsAllowance allowance(rule);
  allowance.Widen(WorldBytes());
  return allowance;
}

struct FrameCounts {
  int shapes = 0;
  int cut = 0;
  KsAllowance work = FrameAllowance();
};

FrameCounts& Frame() {
  static FrameCounts counts;
  return counts;
}

// Counts one node entered; false when the frame has met too many shapes or
// spent its work.
bool TakeVisit(KsNode* node) {
  FrameCounts& f = Frame();
  const bool shape = std::strcmp(node->GetClassName(), "KsShape") == 0;
  if ((shape && f.shapes >= KS_MAX_FRAME_SHAPES) || !f.work.Charge(1)) {
    f.cut = 1;
    return false;
  }
  if (shape) ++f.shapes;
  return true;
}

bool OnPath(TraversePath& p, const KsNode* node) {
  ++p.checks;
  return node->IsOnDrawPath();
}

// The node on the path for as long as it is drawn, however the drawing
// ends (memory running out unwinds through it).
class PathStep {
 public:
  PathStep(TraversePath& path, KsNode* node) : path_(path), node_(node) {
    node_->SetOnDrawPath(1);
    ++path_.depth;
  }
  ~PathStep() {
    --path_.depth;
    node_->SetOnDrawPath(0);
  }
  PathStep(const PathStep&) = delete;
  PathStep& operator=(const PathStep&) = delete;

 private:
  TraversePath& path_;
  KsNode* node_;
};

}  // namespace

int KsTraverseNode(KsNode* node, KsMatrix* matrix) {
  if (!node) return 0;
  if (!matrix) {
    KsMatrix identity;
    return KsTraverseNode(node, &identity);
  }
  TraversePath& p = Path();
  if (p.depth >= KS_MAX_TRAVERSE_DEPTH || OnPath(p, node)) return 0;
  if (!TakeVisit(node)) return 0;
  PathStep step(p, node);
  return node->ExecTraverse(matrix);
}

int KsTraverseGroup(KsNode* group, KsMFNode* children, KsMatrix* matrix) {
  if (!children) return 0;
  if (!matrix) {
    KsMatrix identity;
    return KsTraverseGroup(group, children, &identity);
  }

  // The sensor is looked up before anything is drawn, so siblings listed
  // before it are pickable too.
  int registered = 0;
  int previous = -1;
  for (int i = 0; i < children->GetCount(); ++i) {
    KsNode* child = children->GetElements()[i];
    if (child && child->IsPointingSensor() == KS_TRUE) {
      int id = KsSensorTable::Add(KsSensorDescriptor(child, group, *matrix));
      previous = KsSensorTable::SwapCurrent(id);
      registered = 1;
      break;
    }
  }

  int result = 0;
  // The count is read every pass: a child's events may change the list.
  for (int i = 0; i < children->GetCount(); ++i) {
    KsNode* child = children->GetElements()[i];
    if (!child) continue;
    result = KsTraverseNode(child, matrix);
    if (result != 0) break;
  }

  if (registered) KsSensorTable::SetCurrent(previous);
  return result;
}

void KsStartTraversalFrame() { Frame() = FrameCounts(); }
int KsTraversalShapeVisits() { return Frame().shapes; }
int KsTraversalWasCut() { return Frame().cut; }

bool KsChargeFrameWork(int64_t units) {
  FrameCounts& f = Frame();
  if (f.work.Charge(units)) return true;
  f.cut = 1;
  return false;
}

bool KsTraversalWorkFits() { return Frame().work.Fits(); }
int64_t KsTraversalWork() { return Frame().work.Used(); }
int64_t KsTraversalWorkLimit() { return Frame().work.Limit(); }

void KsSetTraversalWorldBytes(int64_t bytes) {
  WorldBytes() = bytes > 0 ? bytes : 0;
  Frame() = FrameCounts();
}

long long KsTraversalPathChecks() { return Path().checks; }

void KsResetRenderTraversal() {
  Path() = TraversePath();
  WorldBytes() = 0;
  Frame() = FrameCounts();
}
