/*
 * Drives KsTraverseNode and a partition's drawing walk over hand-built and read scenes, then
 * checks what each visited node saw and which primitives reached the buffer. Probe nodes log their
 * order of visit, the pick id current at the visit and both matrices. These show how groups stop
 * at a non-zero child result, how Transforms extend and restore the current matrix, and how
 * pointing sensors enter KsSensorTable and tag their group's primitives. RenderTraversalTest holds
 * one root at a time through Walk, which refs a new root and unrefs the one before, and TearDown
 * drops the last. Later tests cover the cycle and depth guards, the colour each frame starts from,
 * and warnings written five times in all.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/state3d/state3d.h"
#include "scenegraph/core/diagnostics_capture.h"
#include "scenegraph/nodes/render_test_util.h"
#include "scenegraph/nodes/geometry/geometry_solids.h"
#include "scenegraph/nodes/grouping/grouping_nodes.h"
#include "scenegraph/nodes/lights/light_nodes.h"
#include "scenegraph/nodes/appearance/shape_nodes.h"

namespace {

using kstest::Recorded;

// Records its visit (name, pick id, both matrices) and returns a set result.
class Probe : public KsNode {
 public:
  Probe(std::string name, int result, std::vector<Probe*>* log)
      : name(std::move(name)), result(result), log(log) {
    RegisterDone();
  }
  const char* GetClassName() const override { return "KsProbe"; }
  // m is the matrix the walk passes in, and KsCurrentMatrix is the walk's current one; both are
  // kept so tests can compare them. A non-zero result stops the siblings after this node.
  int ExecTraverse(KsMatrix* m) override {
    log->push_back(this);
    pickId = KsSensorTable::GetCurrent();
    world = *m;
    current = KsCurrentMatrix();
    return result;
  }
  std::string name;
  // Returned by every visit; tests change it between walks to see how the parents react.
  int result;
  std::vector<Probe*>* log;
  // -2 marks a probe that was never visited, apart from -1, which is the id when no sensor group
  // is current.
  int pickId = -2;
  KsMatrix world, current;
};

// Answers as a pointing sensor and draws nothing. The walk enters such a node, with its enclosing
// group and matrix, into KsSensorTable.
class PointingProbe : public KsNode {
 public:
  PointingProbe() { RegisterDone(); }
  const char* GetClassName() const override { return "KsPointingProbe"; }
  KSBOOL IsPointingSensor() override { return KS_TRUE; }
  int ExecTraverse(KsMatrix*) override { return 0; }
};

// Builds a G whose children are kids in the given order; nullptr entries are passed to the
// children field as they are.
template <class G>
G* MakeGroup(std::vector<KsNode*> kids) {
  G* g = new G;
  g->children.Set(static_cast<int>(kids.size()), kids.data());
  return g;
}

// Maps the point with w = 1 so translations apply. With a translation of 0 0 5 around a scale of
// 2, (1, 0, 0) goes to (2, 0, 5).
KsVec3f Apply(const KsMatrix& m, float x, float y, float z) {
  KsVec3f out;
  m.Apply(out, KsVec3f(x, y, z), 1.0f);
  return out;
}

class RenderTraversalTest : public kstest::RenderTest {
 protected:
  // Releases the last root that Walk took, before the base fixture tears down.
  void TearDown() override {
    KsNode::Unref(root);
    kstest::RenderTest::TearDown();
  }
  // Takes ownership of the root and draws it from the identity.
  int Walk(KsNode* node, std::string* err = nullptr) {
    // The old root is released only when a different node is given, so Walk(root) draws again
    // without dropping the last reference.
    if (root != node) {
      KsNode::Unref(root);
      root = node;
      root->Ref();
    }
    // Cleared so that Names and log show only this walk's visits.
    log.clear();
    // Collects the walk's diagnostics and hands them back through err when asked.
    kstest::DiagnosticsCapture capture;
    KsMatrix identity;
    int r = KsTraverseNode(root, &identity);
    std::string e = capture.Take();
    if (err) *err = e;
    return r;
  }
  // Joins the visited probes' names in order of visit, as in "abc".
  std::string Names() const {
    std::string s;
    for (const Probe* p : log) s += p->name;
    return s;
  }
  // The new probe logs into this fixture's log and is held only by whatever group or Walk it is
  // given to.
  Probe* P(const char* name, int result = 0) { return new Probe(name, result, &log); }

  KsNode* root = nullptr;
  std::vector<Probe*> log;
};

// Starting each search one character past the last match also counts matches that overlap.
int CountOf(const std::string& text, const std::string& needle) {
  int n = 0;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}

TEST_F(RenderTraversalTest, WalkOrderAndHowResultsStopSiblings) {
  // A group stops at its first non-zero child and passes the result up.
  KsNode* inner = MakeGroup<KsGroup>({P("b"), nullptr, P("c", 5), P("d")});
  EXPECT_EQ(Walk(MakeGroup<KsGroup>({P("a"), inner, P("e")})), 5);
  EXPECT_EQ(Names(), "abc");

  // Transform, Anchor and Collision stop their own children but return 0.
  struct Case {
    const char* name;
    KsGroup* group;
  };
  const Case cases[] = {
      {"Transform", new KsTransform}, {"Anchor", new KsAnchor}, {"Collision", new KsCollision}};
  // x returns 3, so y is not visited, yet the outer group gets 0 from the group and goes on to z.
  for (const Case& c : cases) {
    KsNode* kids[2] = {P("x", 3), P("y")};
    c.group->children.Set(2, kids);
    EXPECT_EQ(Walk(MakeGroup<KsGroup>({c.group, P("z")})), 0) << c.name;
    EXPECT_EQ(Names(), "xz") << c.name;
  }

  // A shape whose appearance fails does not draw its geometry.
  KsShape* shape = new KsShape;
  KsAppearance* app = new KsAppearance;
  app->material.Set(P("m", 2));
  app->texture.Set(P("t"));
  shape->appearance.Set(app);
  shape->geometry.Set(P("g"));
  // The material returns 2, the Shape reports 1, and the group stops before after; neither texture
  // nor geometry is visited.
  EXPECT_EQ(Walk(MakeGroup<KsGroup>({shape, P("after")})), 1);
  EXPECT_EQ(Names(), "m");
  // With the material returning 0, the Shape visits material, texture, then geometry, and returns
  // 0.
  static_cast<Probe*>(app->material.Get())->result = 0;
  EXPECT_EQ(Walk(root), 0);
  EXPECT_EQ(Names(), "mtgafter");

  // Switch and LOD draw one child and pass its result on.
  KsSwitch* sw = new KsSwitch;
  KsNode* choices[2] = {P("s0"), P("s1", 4)};
  sw->choice.Set(2, choices);
  sw->whichChoice.Set(1);
  KsLOD* lod = new KsLOD;
  KsNode* levels[2] = {P("l0"), P("l1")};
  lod->level.Set(2, levels);
  // The LOD draws only l0 here. The Switch draws choice 1, whose result of 4 stops never and is
  // passed up.
  EXPECT_EQ(Walk(MakeGroup<KsGroup>({lod, sw, P("never")})), 4);
  EXPECT_EQ(Names(), "l0s1");
  // whichChoice -1 draws no choice, writes nothing and returns 0, so never is reached.
  sw->whichChoice.Set(-1);
  std::string err;
  EXPECT_EQ(Walk(root, &err), 0);
  EXPECT_EQ(Names(), "l0never");
  EXPECT_EQ(err, "");
  // An index of 3 past two choices writes the range message but still returns 0.
  sw->whichChoice.Set(3);
  EXPECT_EQ(Walk(root, &err), 0);
  EXPECT_NE(err.find("  Index Out Of Range."), std::string::npos);
}

TEST_F(RenderTraversalTest, TransformNestingExtendsAndRestoresTheMatrices) {
  KsTransform* outer = new KsTransform;
  outer->translation.Set(0, 0, 5);
  KsTransform* inner = new KsTransform;
  inner->scale.Set(2, 2, 2);
  Probe* deep = P("deep");
  Probe* beside = P("beside");
  KsNode* innerKids[1] = {deep};
  inner->children.Set(1, innerKids);
  KsNode* outerKids[2] = {inner, beside};
  outer->children.Set(2, outerKids);
  Walk(MakeGroup<KsGroup>({outer, P("after")}));
  ASSERT_EQ(Names(), "deepbesideafter");

  // Inside both Transforms, scale then translation apply, so (1, 0, 0) goes to (2, 0, 5) by both
  // the passed-in matrix and the current one.
  const KsVec3f d = Apply(deep->current, 1, 0, 0);
  EXPECT_FLOAT_EQ(d.x, 2);
  EXPECT_FLOAT_EQ(d.z, 5);
  const KsVec3f dw = Apply(deep->world, 1, 0, 0);
  EXPECT_FLOAT_EQ(dw.x, 2);
  EXPECT_FLOAT_EQ(dw.z, 5);
  // beside is outside the inner Transform, so only the translation applies, giving (1, 0, 5).
  const KsVec3f b = Apply(beside->current, 1, 0, 0);
  EXPECT_FLOAT_EQ(b.x, 1);
  EXPECT_FLOAT_EQ(b.z, 5);
  // log[2] is after, outside both Transforms, and the point stays where it was.
  const KsVec3f a = Apply(log[2]->current, 1, 0, 0);
  EXPECT_FLOAT_EQ(a.x, 1);
  EXPECT_FLOAT_EQ(a.z, 0);
  // Restored whole, inverse included.
  const float* e = KsCurrentMatrix().Elements();
  const float* inv = KsCurrentMatrix().InverseElements();
  // The diagonal of the 16 elements is at 0, 5, 10 and 15, which is just where i % 5 is 0. Both
  // the matrix and its inverse must be the identity after the walk.
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(e[i], (i % 5 == 0) ? 1.0f : 0.0f);
    EXPECT_EQ(inv[i], (i % 5 == 0) ? 1.0f : 0.0f);
  }
}

TEST_F(RenderTraversalTest, BoxInsideATransformReachesTheBufferMoved) {
  KsTransform* t = new KsTransform;
  t->translation.Set(0, 0, 5);
  KsShape* shape = new KsShape;
  shape->geometry.Set(new KsBox);
  PointingProbe* sensor = new PointingProbe;
  KsNode* kids[2] = {shape, sensor};
  t->children.Set(2, kids);
  Walk(t);
  // The Box reaches the buffer as six primitives.
  ASSERT_EQ(Recorded().size(), 6u);
  float zmin = 1e9f, zmax = -1e9f;
  for (const auto& prim : Recorded()) {
    for (const PwVec3& v : prim.vertices) {
      zmin = std::min(zmin, v.z);
      zmax = std::max(zmax, v.z);
    }
    // Every primitive carries pick id 0, the Transform's entry in the table, even though the
    // sensor is listed after the shape.
    EXPECT_EQ(prim.pickId, 0);
  }
  // The Box's depth of 2 lies between -6 and -4 after the Transform's move of 5.
  EXPECT_FLOAT_EQ(zmin, -6);
  EXPECT_FLOAT_EQ(zmax, -4);
  ASSERT_EQ(KsSensorTable::GetCount(), 1);
  const KsSensorDescriptor* s = KsSensorTable::Get(0);
  EXPECT_EQ(s->GetSensor(), sensor);
  EXPECT_EQ(s->GetGroup(), t);
  // The entry keeps the group's matrix, which maps the origin to z 5.
  EXPECT_FLOAT_EQ(Apply(s->GetMatrix(), 0, 0, 0).z, 5);
  // Once the walk is over, no sensor group is current, so the id is -1.
  EXPECT_EQ(KsSensorTable::GetCurrent(), -1);
}

TEST_F(RenderTraversalTest, PointingSensorsTagTheirGroupsPrimitives) {
  PointingProbe* first = new PointingProbe;
  PointingProbe* second = new PointingProbe;
  PointingProbe* innerSensor = new PointingProbe;
  KsNode* inner = MakeGroup<KsGroup>({P("c"), innerSensor});
  KsGroup* outer = MakeGroup<KsGroup>({P("a"), inner, P("d"), first, second});
  Walk(MakeGroup<KsGroup>({outer, P("outside")}));
  ASSERT_EQ(Names(), "acdoutside");
  EXPECT_EQ(log[0]->pickId, 0);  // listed before the sensor, still pickable
  EXPECT_EQ(log[1]->pickId, 1);  // the nested group's own sensor
  EXPECT_EQ(log[2]->pickId, 0);  // the outer id is current again
  EXPECT_EQ(log[3]->pickId, -1);
  ASSERT_EQ(KsSensorTable::GetCount(), 2);  // only the first of two counts
  EXPECT_EQ(KsSensorTable::Get(0)->GetSensor(), first);
  EXPECT_EQ(KsSensorTable::Get(0)->GetGroup(), outer);
  EXPECT_EQ(KsSensorTable::Get(1)->GetSensor(), innerSensor);
  // Get gives nullptr outside 0 to count - 1, for -1 as well as past the end.
  EXPECT_EQ(KsSensorTable::Get(2), nullptr);
  EXPECT_EQ(KsSensorTable::Get(-1), nullptr);

  // A full table leaves the group's primitives unpickable.
  KsSensorTable::Clear();
  for (int i = 0; i < KS_SENSOR_TABLE_SIZE; ++i) {
    EXPECT_EQ(KsSensorTable::Add(KsSensorDescriptor()), i);
  }
  Walk(root);
  // log[0] is a and log[1] is c. Without a table entry, neither group can tag its primitives, and
  // the count stays at the table's size.
  EXPECT_EQ(log[0]->pickId, -1);
  EXPECT_EQ(log[1]->pickId, -1);
  EXPECT_EQ(KsSensorTable::GetCount(), KS_SENSOR_TABLE_SIZE);
}

TEST_F(RenderTraversalTest, CyclicAndTooDeepGraphsEndTheWalk) {
  KsGroup* loop = MakeGroup<KsGroup>({P("once")});
  KsNode* kids[2] = {P("a"), loop};
  loop->children.Set(2, kids);  // the group holds itself
  // loop holds itself as its second child: the walk draws a, meets loop again and goes no further,
  // so a is logged once.
  Walk(loop);
  EXPECT_EQ(Names(), "a");
  loop->children.Set(0, nullptr);  // break the reference cycle

  KsNode* node = P("bottom");
  // Transforms hold the most per level of the walk; half of the chain.
  for (int i = 0; i < KS_MAX_TRAVERSE_DEPTH + 10; ++i) {
    // Even steps wrap the node in a Transform and odd steps in a Group. Ten levels past
    // KS_MAX_TRAVERSE_DEPTH put bottom beyond the limit.
    node = (i % 2) ? static_cast<KsNode*>(MakeGroup<KsGroup>({node}))
                   : static_cast<KsNode*>(MakeGroup<KsTransform>({node}));
  }
  // bottom is too deep and is not drawn, but the walk still goes on to top, the outer group's
  // second child.
  Walk(MakeGroup<KsGroup>({node, P("top")}));
  EXPECT_EQ(Names(), "top");
  EXPECT_EQ(KsCurrentMatrix().Elements()[0], 1.0f);
}

// 16 paths through one chain 1,500 groups deep, with a cycle at its foot:
// the guard looks once at each node it is asked to enter, not along the
// path, and the marks it leaves are gone once the walk is over.
TEST_F(RenderTraversalTest, CycleGuardLooksOnceANodeAtAnyDepth) {
  constexpr int kDepth = 1500, kDoublings = 4;
  KsGroup* foot = MakeGroup<KsGroup>({});
  KsNode* feet[2] = {P("x"), foot};
  foot->children.Set(2, feet);  // the foot holds itself
  KsNode* node = foot;
  for (int i = 0; i < kDepth; ++i) node = MakeGroup<KsGroup>({node});
  // Each doubling makes a group that holds the node before it twice; after 4 doublings there are
  // 2^4 = 16 paths to the foot.
  for (int i = 0; i < kDoublings; ++i) node = MakeGroup<KsGroup>({node, node});
  // KsTraversalPathChecks counts the guard's looks in total, so the difference belongs to this
  // walk alone.
  const long long before = KsTraversalPathChecks();
  Walk(node);
  const long long checks = KsTraversalPathChecks() - before;
  // With 16 paths, the bound below allows 2 * 16 * (1500 + 4 + 3) = 48,224 checks. That is linear
  // in the depth of the chain.
  constexpr int kPaths = 1 << kDoublings;
  // On each path the foot is entered, x is drawn, and the foot is met again and refused, so x is
  // logged once per path.
  EXPECT_EQ(Names(), std::string(kPaths, 'x'));
  // Each path enters the chain, the foot, its probe and the foot again.
  EXPECT_LE(checks, 2LL * kPaths * (kDepth + kDoublings + 3));
  Walk(node);  // nothing is left marked as on the path
  EXPECT_EQ(Names(), std::string(kPaths, 'x'));
  foot->children.Set(0, nullptr);  // break the reference cycle
}

class RenderSceneTest : public kstest::RenderTest {};

TEST_F(RenderSceneTest, BaseClassWarnsFiveTimesPerProcessAndImageTextureToo) {
  // Six WorldInfo nodes reach the base ExecTraverse, yet its warning is written five times. The
  // second Draw writes nothing, since the limit counts across the process.
  Read("WorldInfo { } WorldInfo { } WorldInfo { } WorldInfo { } WorldInfo { } WorldInfo { }");
  std::string err = Draw();
  EXPECT_EQ(CountOf(err, "Warning!!  KsNode::ExecTraverse is called.\n   Owner = KsWorldInfo\n"),
            5);
  EXPECT_EQ(Draw(), "");

  // Six ImageTextures meet the same five-message limit for their own warning.
  std::string shapes;
  for (int i = 0; i < 6; ++i)
    shapes += "Shape { appearance Appearance { texture ImageTexture { } } }\n";
  Read(shapes);
  err = Draw();
  EXPECT_EQ(CountOf(err, "KsImageTexture::ExecTraverse\n  Not implemented yet\n"), 5);
  EXPECT_EQ(Draw(), "");
}

TEST_F(RenderSceneTest, MaterialDiffuseColourIsTheDrawingColourAndWhiteWithoutOne) {
  Read(
      "Shape { appearance Appearance { material Material {"
      " diffuseColor 1 0.5 0 emissiveColor 0 0 1 specularColor 0 1 0 } } geometry Box { } }"
      "Shape { geometry Box { } }"
      "Shape { appearance Appearance { material Material { } } geometry Box { } }"
      "Shape { appearance Appearance { } geometry Box { } }");
  EXPECT_EQ(Draw(), "");
  // Four Boxes of six primitives each make 24, so i / 6 is the index of the shape.
  ASSERT_EQ(Recorded().size(), 24u);
  // want[0] is never read, since the first shape is checked on its own. A Shape without appearance
  // and an Appearance without material draw white, 255; a default Material draws 0.8 of 255, which
  // is 204.
  const int want[4] = {-1, 255, 204, 255};  // grey of the default material: 0.8
  for (size_t i = 0; i < Recorded().size(); ++i) {
    const PwColor c = Recorded()[i].colour;
    if (i < 6) {
      // For diffuseColor 1 0.5 0, 0.5 of 255 is 127.5, recorded as 127; the emissive and specular
      // colours play no part.
      EXPECT_EQ(c.red, 255);
      EXPECT_EQ(c.green, 127);
      EXPECT_EQ(c.blue, 0);
    } else {  // nothing leaks from the shape before
      const int v = want[i / 6];
      EXPECT_EQ(c.red, v) << i;
      EXPECT_EQ(c.green, v) << i;
      EXPECT_EQ(c.blue, v) << i;
    }
  }
}

// A frame's walk starts from white whatever the frame (or file) before it
// left, even for geometry that no Shape holds.
TEST_F(RenderSceneTest, EachFrameStartsFromTheDefaultColour) {
  Read(
      "Group { children Box { } }"
      "Shape { appearance Appearance { material Material { diffuseColor 0 0 1 } }"
      " geometry Box { } }");
  KsSetColor(1, 0, 0);  // left by another file
  for (int frame = 0; frame < 2; ++frame) {
    Recorded().clear();
    // The first Box has no Shape and must still come out white, not the red set above, and in both
    // frames.
    ASSERT_EQ(scene->TraverseFromRoot(), 0);
    // Two Boxes of six primitives make 12: [0] belongs to the white Box, and [11] is the last
    // primitive of the blue one.
    ASSERT_EQ(Recorded().size(), 12u);
    const PwColor first = Recorded()[0].colour, last = Recorded()[11].colour;
    EXPECT_EQ(first.red, 255) << frame;
    EXPECT_EQ(first.green, 255) << frame;
    EXPECT_EQ(first.blue, 255) << frame;
    EXPECT_EQ(last.red, 0) << frame;
    EXPECT_EQ(last.blue, 255) << frame;
  }
}

TEST_F(RenderSceneTest, DirectionalLightSetsLightingAndFarPosition) {
  // Lighting is turned off first, so that the light turning it on can be seen.
  PwSetLighting(0);
  Read(
      "DEF L DirectionalLight { direction 0 0 2 } DEF T Transform { }"
      "ROUTE L.direction_changed TO T.set_translation");
  std::string err = Draw();
  // direction 0 0 2 has a length of 2, so it is reported as unnormalised.
  EXPECT_EQ(err,
            "KsDirectionalLight::Traverse()\n  Unnormalized Direction Detected.\n"
            "  Automatically Normalizing.\n");
  auto* light = static_cast<KsDirectionalLight*>(scene->GetNode(0));
  EXPECT_EQ(PwGetLighting(), 1);
  EXPECT_FLOAT_EQ(PwGetLightWorld()->x, 0.0f);
  // The light is placed 100000 units out on the axis of its direction.
  EXPECT_FLOAT_EQ(PwGetLightWorld()->z, 100000.0f);
  // Drawing normalises a copy: the field keeps its value and sends nothing.
  EXPECT_FLOAT_EQ(light->direction.Get().z, 2.0f);
  // T's translation staying 0 shows the ROUTE carried no direction_changed event while drawing.
  EXPECT_FLOAT_EQ(static_cast<KsTransform*>(scene->GetNode(1))->translation.Get().z, 0.0f);
  EXPECT_EQ(Draw(), "");  // reported once per light
  EXPECT_FLOAT_EQ(PwGetLightWorld()->z, 100000.0f);

  // A zero direction is reported on one frame of the five.
  Read("DirectionalLight { direction 0 0 0 }");
  int reports = 0;
  for (int frame = 0; frame < 5; ++frame)
    reports += Draw().find("Unnormalized Direction Detected.") != std::string::npos;
  EXPECT_EQ(reports, 1);

  Read("DirectionalLight { direction 1 0 0 }");
  Draw();
  EXPECT_FLOAT_EQ(PwGetLightWorld()->x, -100000.0f);
  Read("DirectionalLight { on FALSE direction 0 1 0 }");
  Draw();
  // on FALSE turns lighting off for the frame.
  EXPECT_EQ(PwGetLighting(), 0);
  EXPECT_FLOAT_EQ(PwGetLightWorld()->x, -100000.0f);  // left as it was
}

TEST_F(RenderSceneTest, BillboardWarnsInItsFirstFiveFramesAndDrawsItsChildrenInAll) {
  Read("Billboard { children Shape { geometry Box { } } }");
  const std::string warning = "KsBillboard::ExecTraverse\n  Warning : Not Completed Yet.\n";
  for (int frame = 0; frame < 7; ++frame) EXPECT_EQ(Draw(), frame < 5 ? warning : "") << frame;
  // Seven frames of a six-primitive Box add up to 42 primitives, so the children were drawn in
  // every frame, not only after the warnings stopped.
  EXPECT_EQ(Recorded().size(), 7u * 6u);
}

// A node that warns, met on 16 paths (each group holds the one before it
// twice) in each of two frames: each kind of warning is written five times
// in all, not once a visit.
TEST_F(RenderSceneTest, WalkWarningsOfANodeUsedOverAndOverAreWrittenFiveTimes) {
  struct Case {
    const char* node;
    const char* warning;
  };
  const Case cases[] = {
      {"Billboard { }", "KsBillboard::ExecTraverse\n  Warning : Not Completed Yet.\n"},
      {"Shape { appearance Appearance { texture ImageTexture { } } }",
       "KsImageTexture::ExecTraverse\n  Not implemented yet\n"},
      {"Shape { geometry IndexedFaceSet { coordIndex [0 1 2 -1 0 2 3] } }",
       "KsIndexedFaceSet::GetSegment()\n  Coordinate must be specified.\n"},
      {"Shape { geometry IndexedLineSet { coordIndex [0 1 -1 2 3] } }",
       "KsIndexedLineSet::GetSegment()\n  No Coordinate is specified.\n"},
      {"Shape { geometry ElevationGrid { xDimension 3 zDimension 2 height [0 1] } }",
       "KsMFFloat::Get()\n  Index Out Of Range.\n  Requested 4\n  Maximum   2\n"},
      {"Shape { geometry IndexedFaceSet { coord Coordinate { } coordIndex [0 1 2] } }",
       "KsMFVec3f::Get()\n  Index Out Of Range.\n  Requested 0\n  Maximum   0\n"},
      {"LOD { }", "KsMFNode::Get()\n  Index Out Of Range.\n  Requested 0\n  Maximum   0\n"},
      {"Switch { whichChoice 1 choice Group { } }",
       "KsMFNode::Get()\n  Index Out Of Range.\n  Requested 1\n  Maximum   1\n"},
      {"Shape { geometry IndexedFaceSet { coord Coordinate { point [0 0 0, 1 0 0, 0 1 0] }"
       " coordIndex [0 1 2] color Normal { } } }",
       "KsNode::GetMFColor()\n  Node must be KsColor.\n"},
      {"Transform { rotation 0 0 0 1 }",
       "KsMatrix::Rotate\n  Zero Vector is specified for Rotation Axis\n"},
      {"Transform { scale 0 1 1 }",
       "KsMatrix::Scale()\n  Multiplied by zero.\n  Inverted Matrix Does Not Work Any More.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.node);
    KsResetDiagnostics();
    // Every DEF statement is also a root, and each N i holds N i-1 twice. Per frame, N0 is
    // therefore drawn 1 + 2 + 4 + 8 + 16 = 31 times, and 62 times over the two draws.
    std::string text = std::string("DEF N0 ") + c.node + "\n";
    for (int i = 1; i <= 4; ++i) {
      const std::string prev = "N" + std::to_string(i - 1);
      text += "DEF N" + std::to_string(i) + " Group { children [ USE " + prev + " USE " + prev +
              " ] }\n";
    }
    Read(text);
    const std::string err = Draw() + Draw();
    EXPECT_EQ(CountOf(err, c.warning), 5);
    // Counting newlines shows nothing else was written: just five copies of the warning's lines.
    EXPECT_EQ(CountOf(err, "\n"), 5 * CountOf(c.warning, "\n"));
  }
}

TEST_F(RenderSceneTest, NodesWithoutDrawingAreQuiet) {
  Read(
      "Group { } Shape { } Switch { } Inline { url \"x.wrl\" }"
      " FontStyle { } Sound { source AudioClip { } }");
  // None of these nodes writes a message when drawn.
  EXPECT_EQ(Draw(), "");
  // An LOD without levels has nothing to choose: the list reports it.
  Read("LOD { }");
  EXPECT_EQ(Draw(), "KsMFNode::Get()\n  Index Out Of Range.\n  Requested 0\n  Maximum   0\n");
  // The LOD without levels adds no primitive.
  EXPECT_TRUE(Recorded().empty());
}

}  // namespace
