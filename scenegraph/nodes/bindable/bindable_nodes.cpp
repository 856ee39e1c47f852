/*
 * Keeps one bound node of each bindable kind in a single process-wide record. Bind sets that
 * record, and destructors and release hooks clear it. A default viewpoint made before main is the
 * fallback when the bound viewpoint is released or destroyed. When a world opens, a scan binds the
 * first background, fog and navigation info it meets. On request, the scan also stores for each
 * viewpoint the nodes above it, which GetMatrix later turns into the viewpoint's placement.
 */
#include "scenegraph/nodes/bindable/bindable_nodes.h"

#include <cstring>
#include <new>

#include "graphics/math/pw_types.h"
#include "graphics/window/drawing_area.h"
#include "scenegraph/core/diagnostics/diagnostics.h"
#include "scenegraph/core/object/node_factory.h"
#include "scenegraph/core/object/node_scanner.h"
#include "scenegraph/core/partition/partition.h"
#include "scenegraph/core/events/scene_clock.h"
#include "scenegraph/nodes/node_helpers.h"
#include "scenegraph/nodes/render/primitive_buffer.h"

KS_NODE_CLASS_IMPL(KsViewpoint, KsNode)
KS_NODE_CLASS_IMPL(KsNavigationInfo, KsNode)
KS_NODE_CLASS_IMPL(KsFog, KsNode)
KS_NODE_CLASS_IMPL(KsBackground, KsNode)

namespace {
// The bound node of each kind, null when there is none; every instance shares it through Bound.
struct Bindings {
  KsViewpoint* viewpoint = nullptr;
  KsViewpoint* defaultViewpoint = nullptr;  // set while it is alive
  // Set only while KsDefaultViewpoint constructs its fallback, so that this constructor does not
  // bind it.
  int makingDefault = 0;
  KsFog* fog = nullptr;
  KsBackground* background = nullptr;
  KsNavigationInfo* navigation = nullptr;
};

// A function-local static is built on first use, so start-up objects made before main find it
// constructed whatever the order of initialisation across files.
Bindings& Bound() {
  static Bindings bindings;
  return bindings;
}

// Stamps bindTime with the clock's current time and returns the status of SendEventOut.
int SendBindTime(KsNode* node) {
  KsSFTime event;
  event.Set(KsClock::GetTime());
  return node->SendEventOut("bindTime", &event);
}

// A null name is never a bind event.
int IsBindEvent(const char* name) { return name && std::strcmp(name, "bind") == 0; }

// A null header or name is printed as empty text rather than passed to the format.
void ReportUnknown(const char* header, const char* name) {
  KsDiagnoseRepeated(kKsSayUnknownEvent, "%s  Unknown Event %s is detected.\n",
                     header ? header : "", name ? name : "");
}

}  // namespace

// The path keeps nodes only: the partitions a walk passes are left out, and
// so is the viewpoint itself, which comes last.
int KsStoreViewpointPath(KsNode* viewpoint, int count, KsObject* const* items) {
  // Anything that is not a viewpoint stores nothing and returns 0.
  if (!viewpoint || std::strcmp(viewpoint->GetClassName(), "KsViewpoint") != 0) return 0;
  // At most 64 nodes are kept. For example, with 70 items of which 3 are partitions, the loop
  // stops as soon as 64 nodes have been kept.
  KsNode* nodes[64];
  int n = 0;
  for (int i = 0; i < count && n < 64; ++i) {
    KsObject* item = items[i];
    if (!item || item == viewpoint) continue;
    if (std::strcmp(item->GetClassName(), "KsPartition") == 0) continue;
    nodes[n++] = static_cast<KsNode*>(item);
  }
  // Returns the number of nodes SetPath stored.
  return static_cast<KsViewpoint*>(viewpoint)->SetPath(n, nodes);
}

namespace {
// Applies m to v as a point (w = 1), so translation counts; MouseToVec3f applies its direction
// with 0 instead.
KsVec3f ApplyPoint(const KsMatrix& m, const KsVec3f& v) {
  KsVec3f out;
  m.Apply(out, v, 1.0f);
  return out;
}
}  // namespace

// ---- Viewpoint -------------------------------------------------------------

KsViewpoint::KsViewpoint() {
  EnsureRecord();
  RegisterEventIn("bind");
  RegisterDone();
  // Binds only when nothing is bound yet and this is not the fallback under construction.
  if (!Bound().viewpoint && Bound().makingDefault == 0) Bind();
}

// A viewpoint destroyed without being released must not stay bound.
KsViewpoint::~KsViewpoint() {
  Bindings& b = Bound();
  // Clearing the default first means that a destroyed default is never chosen as the fallback on
  // the next line.
  if (b.defaultViewpoint == this) b.defaultViewpoint = nullptr;
  // The bound slot falls back to the default, or to null once the default is gone.
  if (b.viewpoint == this) b.viewpoint = b.defaultViewpoint;
}

KsNode* KsViewpoint::NewInstance() { return new (std::nothrow) KsViewpoint(); }

void KsViewpoint::ReleaseHook() {
  if (Bound().viewpoint != this) return;
  // Binding the default moves the slot to it. When the default itself is released, it stays bound,
  // having nothing to fall back to.
  KsViewpoint* fallback = KsDefaultViewpoint();
  if (fallback != this) fallback->Bind();
}

// Only bind is handled, and it returns 0 whatever Bind returns; any other name is reported and
// gives 1.
int KsViewpoint::ExecSpecialEvent(const char* name, KsField*, KsNode*) {
  if (IsBindEvent(name)) {
    Bind();
    return 0;
  }
  ReportUnknown("KsViewpoint::ExecSpecialEvent()\n", name);
  return 1;
}

int KsViewpoint::Bind() {
  // isBound and bindTime go out before the slot changes, so a receiver calling GetBound during the
  // sends still sees the previous viewpoint. Only the bindTime status is returned.
  KsSendBool(this, "isBound", KS_TRUE);
  int status = SendBindTime(this);
  Bound().viewpoint = this;
  return status;
}

int KsViewpoint::SetPath(int count, KsNode* const* nodes) {
  // A negative count, or a positive one with no nodes, is taken as an empty path.
  if (count < 0 || (count > 0 && !nodes)) count = 0;
  std::vector<KsNode*> copy;
  copy.reserve(static_cast<size_t>(count));
  // Returning 0 here leaves the old path in place.
  if (static_cast<int>(copy.capacity()) < count) return 0;
  copy.assign(nodes, nodes + count);
  // The swap installs the new path, and the old one is freed with copy on return.
  path_.swap(copy);
  return count;
}

KsNode* KsViewpoint::GetPathNode(int i) const {
  // Indices out of range give null.
  if (i < 0 || i >= GetPathCount()) return nullptr;
  return path_[static_cast<size_t>(i)];
}

void KsViewpoint::GetMatrix(KsMatrix* matrix) const {
  if (!matrix) return;
  // Built down the path: each Transform contributes its translation and then its rotation, other
  // kinds add nothing, and the viewpoint's own position and orientation come last.
  matrix->Identity();
  for (KsNode* node : path_) {
    if (!node || std::strcmp(node->GetClassName(), "KsTransform") != 0) continue;
    KsSFVec3f* translation = static_cast<KsSFVec3f*>(node->LookUpMember("translation"));
    KsSFRotation* rotation = static_cast<KsSFRotation*>(node->LookUpMember("rotation"));
    if (translation) matrix->Translate(translation->Get());
    if (rotation) matrix->Rotate(rotation->Get());
  }
  matrix->Translate(position.Get());
  matrix->Rotate(orientation.Get());
}

void KsViewpoint::MouseToVec3f(KsVec3f* origin, KsVec3f* direction, int x, int y) const {
  KsVec3f o(0.0f, 0.0f, 0.0f);
  KsVec3f d(0.0f, 0.0f, -1.0f);
  KsMatrix m;
  GetMatrix(&m);
  PwProjection projection;
  KsInitProjection(&projection);
  // Any other projection kind is reported as orthographic and keeps the defaults: origin at zero
  // and direction (0, 0, -1), untransformed.
  if (KsGetProjectionKind() == 0) {
    int w = 0;
    int h = 0;
    PwGetSurfaceSize(&w, &h);
    // Pixel offsets from the surface centre, with y flipped so that up is positive. For example,
    // on 640x480, pixel (330, 200) gives dx = 10 and dy = 40.
    float dx = static_cast<float>(x - w / 2);
    float dy = static_cast<float>(h / 2 - y);
    // Dividing by the magnification puts the pixel on the plane z = -1 in viewpoint space. Applied
    // with w = 0 it becomes a direction, which is not normalised.
    KsVec3f local(dx / projection.magx, dy / projection.magy, -1.0f);
    m.Apply(d, local, 0.0f);
    o = ApplyPoint(m, KsVec3f(0.0f, 0.0f, 0.0f));
  } else {
    KsDiagnose("KsViewpoint::MouseToVec3f\n  VRML does not support Orthographic view.\n");
  }
  // Either output may be null.
  if (origin) *origin = o;
  if (direction) *direction = d;
}

KsViewpoint* KsViewpoint::GetBound() { return Bound().viewpoint; }

// The default never binds itself, so that whichever start-up object comes
// first, the application's own viewpoint is the one bound at start.
KsViewpoint* KsDefaultViewpoint() {
  // The lambda runs once. The static fallback inside it lives until exit and is built with
  // makingDefault set, so its constructor does not bind it.
  static KsViewpoint* made = [] {
    Bound().makingDefault = 1;
    static KsViewpoint fallback;
    Bound().makingDefault = 0;
    // Recorded only after construction, so the destructor can clear it at exit.
    Bound().defaultViewpoint = &fallback;
    return &fallback;
  }();
  return made;
}

namespace {
// Made before main, like the other start-up objects, so that no scene's
// node counts ever include it.
KsViewpoint* const g_defaultAtStart = KsDefaultViewpoint();
}  // namespace

// ---- NavigationInfo --------------------------------------------------------

KsNavigationInfo::KsNavigationInfo() {
  // A navigation info never binds itself on construction, unlike a viewpoint or a background.
  EnsureRecord();
  RegisterEventIn("bind");
  RegisterDone();
}

// Clearing the slot keeps GetCurrent from returning a destroyed node; Fog and Background do the
// same.
KsNavigationInfo::~KsNavigationInfo() {
  if (Bound().navigation == this) Bound().navigation = nullptr;
}

KsNode* KsNavigationInfo::NewInstance() { return new (std::nothrow) KsNavigationInfo(); }

void KsNavigationInfo::ReleaseHook() {
  // Unlike a viewpoint, releasing a bound navigation info leaves nothing bound.
  if (Bound().navigation == this) Bound().navigation = nullptr;
}

int KsNavigationInfo::Bind() {
  // Only isBound is sent, with no bindTime, and its status is returned.
  int status = KsSendBool(this, "isBound", KS_TRUE);
  Bound().navigation = this;
  return status;
}

KsNavigationInfo* KsNavigationInfo::GetCurrent() { return Bound().navigation; }

int KsNavigationInfo::ExecSpecialEvent(const char* name, KsField* field, KsNode*) {
  // A bind event is sent out again as bind rather than binding this node.
  if (IsBindEvent(name)) return SendEventOut("bind", field);
  ReportUnknown("KsNavigaionInfo::ExecSpecialEvent()\n", name);
  return 1;
}

// ---- Fog -------------------------------------------------------------------

KsFog::KsFog() {
  EnsureRecord();
  RegisterEventIn("bind");
  RegisterDone();
}

KsFog::~KsFog() {
  if (Bound().fog == this) Bound().fog = nullptr;
}

KsNode* KsFog::NewInstance() { return new (std::nothrow) KsFog(); }

void KsFog::ReleaseHook() {
  if (Bound().fog == this) Bound().fog = nullptr;
}

int KsFog::ExecSpecialEvent(const char* name, KsField*, KsNode*) {
  if (IsBindEvent(name)) {
    Bind();
    return 0;
  }
  // Reported with an empty header.
  ReportUnknown(nullptr, name);
  return 1;
}

int KsFog::Bind() {
  // Same order as for a viewpoint: isBound, then bindTime, then the slot; only the bindTime status
  // is returned.
  KsSendBool(this, "isBound", KS_TRUE);
  int status = SendBindTime(this);
  Bound().fog = this;
  return status;
}

KsFog* KsFog::GetCurrent() { return Bound().fog; }

// ---- Background ------------------------------------------------------------

KsBackground::KsBackground() {
  EnsureRecord();
  RegisterEventIn("bind");
  RegisterDone();
  // The first background made binds itself; there is no default to fall back to.
  if (!Bound().background) Bind();
}

KsBackground::~KsBackground() {
  if (Bound().background == this) Bound().background = nullptr;
}

KsNode* KsBackground::NewInstance() { return new (std::nothrow) KsBackground(); }

void KsBackground::ReleaseHook() {
  if (Bound().background == this) Bound().background = nullptr;
}

int KsBackground::ExecSpecialEvent(const char* name, KsField*, KsNode*) {
  if (IsBindEvent(name)) {
    Bind();
    return 0;
  }
  ReportUnknown("KsBackground::ExecSpecialEvent()\n", name);
  return 1;
}

int KsBackground::Bind() {
  // As with navigation info, only isBound is sent and its status is returned.
  int status = KsSendBool(this, "isBound", KS_TRUE);
  Bound().background = this;
  return status;
}

KsBackground* KsBackground::GetCurrent() { return Bound().background; }

// ---- a newly opened world ------------------------------------------------

namespace {
// The first node of each kind that the walk meets.
class FirstBindables : public KsNodeScanner {
 public:
  explicit FirstBindables(bool paths = false, KsNodeScanner* also = nullptr)
      : paths_(paths), also_(also) {
    // Entering protos is switched off for this scan.
    SetEnterProto(0);
  }
  int Visit(KsNode* node) override {
    // The extra scanner sees every node first, and its result is ignored.
    if (also_) also_->Visit(node);
    const char* name = node->GetClassName();
    // Viewpoints are handled only when paths are wanted; otherwise they match no branch and are
    // ignored.
    if (paths_ && std::strcmp(name, "KsViewpoint") == 0) {
      // As StoreViewpointPaths hands it on, the viewpoint last.
      KsObject* items[KS_SCAN_PATH_SIZE];
      // Clamping to KS_SCAN_PATH_SIZE keeps the copy within items.
      const int count = GetDepth() < KS_SCAN_PATH_SIZE ? GetDepth() : KS_SCAN_PATH_SIZE;
      for (int i = 0; i < count; ++i) items[i] = GetPathItem(i);
      KsStoreViewpointPath(node, count, items);
    } else if (!background && std::strcmp(name, "KsBackground") == 0) {
      background = static_cast<KsBackground*>(node);
    } else if (!fog && std::strcmp(name, "KsFog") == 0) {
      fog = static_cast<KsFog*>(node);
    } else if (!navigation && std::strcmp(name, "KsNavigationInfo") == 0) {
      navigation = static_cast<KsNavigationInfo*>(node);
    }
    // Returning 0 keeps the scan going.
    return 0;
  }

  KsBackground* background = nullptr;
  KsFog* fog = nullptr;
  KsNavigationInfo* navigation = nullptr;

 private:
  bool paths_;
  KsNodeScanner* also_;
};

// Scans first, then clears and rebinds, so a kind the new scene lacks is left unbound rather than
// keeping the old world's node. The viewpoint slot is left alone here.
void BindFirst(KsPartition* scene, bool paths, KsNodeScanner* also) {
  FirstBindables first(paths, also);
  // A null scene still clears the three slots.
  if (scene) scene->Scan(&first);
  Bindings& b = Bound();
  b.background = nullptr;
  b.fog = nullptr;
  b.navigation = nullptr;
  if (first.background) first.background->Bind();
  if (first.fog) first.fog->Bind();
  if (first.navigation) first.navigation->Bind();
}
}  // namespace

void KsBindFirstOfScene(KsPartition* scene) { BindFirst(scene, false, nullptr); }
// Also stores every viewpoint's path, and lets also visit each node.
void KsPrepareScene(KsPartition* scene, KsNodeScanner* also) { BindFirst(scene, true, also); }

// ---- registration ----------------------------------------------------------

void KsRegisterBindableNodes() {
  // Maps each VRML node name to the factory of its class.
  KsRegisterNodeConstructor("Viewpoint", KsMakeNode<KsViewpoint>);
  KsRegisterNodeConstructor("NavigationInfo", KsMakeNode<KsNavigationInfo>);
  KsRegisterNodeConstructor("Fog", KsMakeNode<KsFog>);
  KsRegisterNodeConstructor("Background", KsMakeNode<KsBackground>);
}

// Clears every slot, the viewpoint included, without falling back to the default or sending
// isBound.
void KsResetBindings() {
  Bindings& b = Bound();
  b.viewpoint = nullptr;
  b.fog = nullptr;
  b.background = nullptr;
  b.navigation = nullptr;
}
