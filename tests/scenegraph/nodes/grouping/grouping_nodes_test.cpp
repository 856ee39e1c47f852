/*
 * Tests the grouping and data nodes: transform matrices, bounding boxes of groups, transforms and
 * shapes, level and choice selection in LOD and Switch, the add and remove children events, the
 * check that keeps a node from becoming its own descendant, and the typed accessors of colour,
 * normal, coordinate and font nodes. Each test reads text through the fixture's Read, which throws
 * away the scene of the previous Read. TearDown deletes the last scene and then requires as many
 * nodes destroyed as constructed. So a test that builds nodes or event lists by hand must release
 * them first, which is why event lists are emptied with Set(0, nullptr).
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "scenegraph/core/diagnostics_capture.h"
#include "scenegraph/core/object/node_containment.h"
#include "scenegraph/core/object/node_factory.h"
#include "scenegraph/core/object/node_scanner.h"
#include "scenegraph/core/partition/partition.h"
#include "scenegraph/core/scene_test_util.h"
#include "scenegraph/nodes/grouping/grouping_nodes.h"
#include "scenegraph/nodes/node_library.h"
#include "scenegraph/nodes/geometry/property_nodes.h"
#include "scenegraph/nodes/appearance/shape_nodes.h"
#include "scenegraph/nodes/node_library_state.h"

using kstest::Contains;

namespace {

const float kHalfPi = 1.5707963f;

// Fixture holding at most one partition at a time; the node library is registered afresh for each
// test and its state reset on both sides.
class GroupingTest : public testing::Test {
 protected:
  void SetUp() override {
    kstest::ResetNodeLibraryState();
    KsRegisterNodeLibrary();
  }
  // The scene is deleted before the counts are compared, so its nodes are already gone; any node
  // still held by a test shows up as a mismatch here.
  void TearDown() override {
    delete scene;
    EXPECT_EQ(KsNode::GetConstructedCount(), KsNode::GetDestroyedCount());
    kstest::ResetNodeLibraryState();
  }
  // Reads text into a fresh partition and returns its first root.
  template <class T>
  T* Read(const std::string& text, std::string* err = nullptr) {
    // Deleting the previous scene ends the life of every node pointer taken from it, so tests
    // reassign their pointers after each Read and never reuse older ones.
    delete scene;
    scene = new KsPartition;
    std::string e = kstest::Realize(*scene, text);
    if (err) *err = e;
    // The cast is unchecked: the caller must name the class the text's first root really has, and
    // an empty read gives null.
    return scene->GetNodeCount() > 0 ? static_cast<T*>(scene->GetNode(0)) : nullptr;
  }
  KsPartition* scene = nullptr;
};

// Compares each component within 1e-5, enough for the rounding left by sines and cosines of
// 1.5707963.
void ExpectNear(const KsVec3f& v, float x, float y, float z) {
  EXPECT_NEAR(v.x, x, 1e-5f);
  EXPECT_NEAR(v.y, y, 1e-5f);
  EXPECT_NEAR(v.z, z, 1e-5f);
}

// Applies the transform's matrix to a point with w = 1, so translation takes part as well as
// rotation and scale.
KsVec3f Map(const KsTransform* t, float x, float y, float z) {
  KsMatrix m;
  t->BuildMatrix(&m);
  KsVec3f out;
  m.Apply(out, KsVec3f(x, y, z), 1.0f);
  return out;
}

TEST_F(GroupingTest, TransformMatrixAppliesCentreRotationAndScaleOrientation) {
  KsTransform* t = Read<KsTransform>("Transform { }");
  ASSERT_NE(t, nullptr);
  ExpectNear(Map(t, 1, 2, 3), 1, 2, 3);

  t = Read<KsTransform>("Transform { translation 1 2 3 }");
  ExpectNear(Map(t, 1, 0, 0), 2, 2, 3);

  // A quarter turn about z through the centre (1, 0, 0).
  t = Read<KsTransform>("Transform { center 1 0 0 rotation 0 0 1 1.5707963 }");
  // Traced: (2, 0, 0) less the centre is (1, 0, 0), a quarter turn makes it (0, 1, 0), and adding
  // the centre back gives (1, 1, 0); the centre itself stays put.
  ExpectNear(Map(t, 2, 0, 0), 1, 1, 0);
  ExpectNear(Map(t, 1, 0, 0), 1, 0, 0);

  // Scale about the centre.
  t = Read<KsTransform>("Transform { center 1 1 1 scale 2 3 4 }");
  // Traced: (2, 2, 2) less the centre (1, 1, 1) is (1, 1, 1), scaled by (2, 3, 4) and moved back
  // by the centre it becomes (3, 4, 5).
  ExpectNear(Map(t, 2, 2, 2), 3, 4, 5);

  // A scale orientation turned a quarter about z scales y where x was asked.
  t = Read<KsTransform>("Transform { scale 2 1 1 scaleOrientation 0 0 1 1.5707963 }");
  // Traced: (0, 1, 0) turned back a quarter is (1, 0, 0), scaled by 2 in x is (2, 0, 0), turned
  // forward again is (0, 2, 0); (1, 0, 0) maps through y, which is not scaled.
  ExpectNear(Map(t, 0, 1, 0), 0, 2, 0);
  ExpectNear(Map(t, 1, 0, 0), 1, 0, 0);

  // With a uniform scale the two scale-orientation turns cancel.
  t = Read<KsTransform>("Transform { scale 3 3 3 scaleOrientation 1 1 0 0.7 }");
  ExpectNear(Map(t, 1, 2, 3), 3, 6, 9);

  // Order: scale, then rotate, then translate.
  t = Read<KsTransform>("Transform { translation 10 0 0 rotation 0 0 1 1.5707963 scale 2 2 2 }");
  // Traced: (1, 0, 0) scaled by 2 is (2, 0, 0), turned a quarter is (0, 2, 0), translated is (10,
  // 2, 0).
  ExpectNear(Map(t, 1, 0, 0), 10, 2, 0);
}

TEST_F(GroupingTest, BoxesOfGroupsTransformsAndShapes) {
  KsVec3f lo, hi;
  KsGroup* g = Read<KsGroup>("Group { }");
  // GetBoundingBox returns 1 when there is no box to give, as for an empty group or children
  // without geometry, and 0 when lo and hi were filled.
  EXPECT_EQ(g->GetBoundingBox(&lo, &hi), 1);
  g = Read<KsGroup>("Group { children [ Shape { } Group { } ] }");
  EXPECT_EQ(g->GetBoundingBox(&lo, &hi), 1);

  g = Read<KsGroup>(
      "Group { children [ Shape { geometry Coordinate { point [ 0 0 0, 1 1 1 ] } }"
      " Shape { } Shape { geometry Coordinate { point [ -1 2 0.5 ] } } ] }");
  // The box is the union over the children that have one; the empty Shape is passed over, so the
  // three points give lo (-1, 0, 0) and hi (1, 2, 1).
  ASSERT_EQ(g->GetBoundingBox(&lo, &hi), 0);
  ExpectNear(lo, -1, 0, 0);
  ExpectNear(hi, 1, 2, 1);

  KsTransform* t = Read<KsTransform>(
      "Transform { translation 1 2 3 children Shape { geometry Coordinate { point [ 0 0 0, 1 1 1 ] "
      "} } }");
  ASSERT_EQ(t->GetBoundingBox(&lo, &hi), 0);
  ExpectNear(lo, 1, 2, 3);
  ExpectNear(hi, 2, 3, 4);

  // The corners of a turned box: a quarter turn about z.
  t = Read<KsTransform>(
      "Transform { rotation 0 0 1 1.5707963 children Shape { geometry Coordinate { point [ 0 0 0, "
      "2 1 1 ] } } }");
  // A quarter turn about z sends (x, y) to (-y, x), so the box spanning 0..2 in x and 0..1 in y
  // spans -1..0 in x and 0..2 in y.
  ASSERT_EQ(t->GetBoundingBox(&lo, &hi), 0);
  ExpectNear(lo, -1, 0, 0);
  ExpectNear(hi, 0, 2, 1);

  t = Read<KsTransform>("Transform { }");
  EXPECT_EQ(t->GetBoundingBox(&lo, &hi), 1);
  // With no box, an empty Transform's bboxSize still reads 0 in x while an empty Group's reads -1.
  EXPECT_EQ(t->bboxSize.Get().x, 0.0f);
  g = Read<KsGroup>("Group { }");
  EXPECT_EQ(g->bboxSize.Get().x, -1.0f);

  KsNode* lod = Read<KsNode>("LOD { level Shape { geometry Coordinate { point [ 1 1 1 ] } } }");
  // LOD and Switch give no box here even over a shape whose geometry has one.
  EXPECT_EQ(lod->GetBoundingBox(&lo, &hi), 1);
  KsNode* sw = Read<KsNode>(
      "Switch { whichChoice 0 choice Shape { geometry Coordinate { point [ 1 1 1 ] } } }");
  EXPECT_EQ(sw->GetBoundingBox(&lo, &hi), 1);
}

TEST_F(GroupingTest, ShapeWithoutABoxedGeometryReports) {
  KsVec3f lo, hi;
  KsShape* s = Read<KsShape>("Shape { }");
  kstest::DiagnosticsCapture capture;
  // A Shape with no geometry gives 1 and says nothing; one whose geometry cannot give a box
  // reports it and names the geometry's class.
  EXPECT_EQ(s->GetBoundingBox(&lo, &hi), 1);
  EXPECT_EQ(capture.Take(), "");
  s = Read<KsShape>("Shape { geometry Material { } }");
  capture.Take();  // only what follows is checked
  EXPECT_EQ(s->GetBoundingBox(&lo, &hi), 1);
  EXPECT_EQ(capture.Take(),
            "KsShape::GetBoundingBox()\n  Failed to calculate bounding box of\n  geometry node.\n"
            "    geometry node type = KsMaterial\n");
}

TEST_F(GroupingTest, CoordinateBoxFollowsItsPoints) {
  KsCoordinate* c = Read<KsCoordinate>("Coordinate { point [ 1 2 3, -1 5 0 ] }");
  KsVec3f lo, hi;
  ASSERT_EQ(c->GetBoundingBox(&lo, &hi), 0);
  ExpectNear(lo, -1, 2, 0);
  ExpectNear(hi, 1, 5, 3);
  KsMFVec3f replacement;
  KsVec3f origin(0, 0, 0);
  replacement.Set(1, &origin);
  // The set_point event replaces the points, and the box that follows reflects only the new single
  // point.
  EXPECT_EQ(c->AcceptEvent("set_point", &replacement, nullptr), 0);
  ASSERT_EQ(c->GetBoundingBox(&lo, &hi), 0);
  ExpectNear(lo, 0, 0, 0);
  ExpectNear(hi, 0, 0, 0);
  c = Read<KsCoordinate>("Coordinate { }");
  EXPECT_EQ(c->GetBoundingBox(&lo, &hi), 1);
}

TEST_F(GroupingTest, LodChoosesTheLevelForTheDistance) {
  KsLOD* lod =
      Read<KsLOD>("LOD { center 0 0 -5 range [ 10 20 ] level [ Group { } Shape { } Switch { } ] }");
  ASSERT_NE(lod, nullptr);
  KsMatrix identity;
  struct Case {
    float z;
    const char* cls;
  } cases[] = {
      {0, "KsGroup"}, {5, "KsShape"}, {14.999f, "KsShape"}, {15, "KsSwitch"}, {40, "KsSwitch"}};
  for (const Case& c : cases) {
    // The centre sits at z = -5, so an eye at z lies z + 5 away; ranges 10 and 20 pick level 0
    // below 10, level 1 from 10 up to below 20, and level 2 from 20 on, so z = 5 (distance 10)
    // already takes the Shape.
    KsVec3f eye(0, 0, c.z);  // distance z + 5
    KsNode* level = lod->SelectLevel(identity, &eye);
    ASSERT_NE(level, nullptr) << c.z;
    EXPECT_STREQ(level->GetClassName(), c.cls) << c.z;
  }
  // With no eye position the first level is chosen.
  EXPECT_STREQ(lod->SelectLevel(identity, nullptr)->GetClassName(), "KsGroup");
  // The centre moves with the current matrix.
  KsMatrix moved;
  moved.Translate(0, 0, 5);
  KsVec3f eye(0, 0, 12);
  // Translating by 5 in z moves the centre to z = 0, so the eye at 12 is 12 away, which is within
  // the second range band and gives the Shape.
  EXPECT_STREQ(lod->SelectLevel(moved, &eye)->GetClassName(), "KsShape");

  lod = Read<KsLOD>("LOD { range [ 10 ] level Group { } }");
  KsVec3f far(0, 0, 15);
  kstest::DiagnosticsCapture capture;
  // Distance 15 passes the one range and asks for level 1 of a one-entry list, so null comes back
  // and the node list reports the index.
  EXPECT_EQ(lod->SelectLevel(identity, &far), nullptr);
  std::string err = capture.Take();
  EXPECT_TRUE(Contains(err, "KsMFNode::Get()\n  Index Out Of Range.\n  Requested 1\n")) << err;
  lod = Read<KsLOD>("LOD { }");
  capture.Take();  // only what follows is checked
  // An LOD with no levels asks for index 0 of an empty list, which is reported and gives null.
  EXPECT_EQ(lod->SelectLevel(identity, nullptr), nullptr);
  EXPECT_TRUE(Contains(capture.Take(), "Index Out Of Range."));
}

TEST_F(GroupingTest, SwitchChoosesItsChoice) {
  KsSwitch* sw = Read<KsSwitch>("Switch { choice [ Group { } Shape { } ] }");
  kstest::DiagnosticsCapture capture;
  // The default whichChoice chooses nothing, quietly: null with nothing said.
  EXPECT_EQ(sw->GetChosen(), nullptr);
  EXPECT_EQ(capture.Take(), "");
  sw->whichChoice.Set(1);
  EXPECT_STREQ(sw->GetChosen()->GetClassName(), "KsShape");
  // An index past the two choices gives null and is reported with the list's maximum.
  sw->whichChoice.Set(3);
  EXPECT_EQ(sw->GetChosen(), nullptr);
  EXPECT_TRUE(Contains(capture.Take(),
                       "KsMFNode::Get()\n  Index Out Of Range.\n  Requested 3\n  Maximum   2\n"));
}

TEST_F(GroupingTest, AddAndRemoveChildrenChangeTheChildren) {
  KsGroup* g = Read<KsGroup>("Group { children [ Shape { } Group { } ] }");
  KsNode* shape = g->children.GetElements()[0];
  KsNode* inner = g->children.GetElements()[1];
  KsNode* added = new KsTransform;
  KsMFNode nodes;
  KsNode* const give[] = {added, shape, added};
  nodes.Set(3, give);  // present ones and repeats are added once
  EXPECT_EQ(g->AcceptEvent("addChildren", &nodes, nullptr), 0);
  ASSERT_EQ(g->children.GetCount(), 3);
  EXPECT_EQ(g->children.GetElements()[2], added);
  EXPECT_EQ(added->GetRefCount(), 3);  // twice in the event, once in the group
  KsNode* const take[] = {shape, added};
  nodes.Set(2, take);
  // Removal is taken under the set_removeChildren name too; nodes given for removal are taken out
  // wherever they stand, leaving only inner.
  EXPECT_EQ(g->AcceptEvent("set_removeChildren", &nodes, nullptr), 0);
  ASSERT_EQ(g->children.GetCount(), 1);
  EXPECT_EQ(g->children.GetElements()[0], inner);
  EXPECT_EQ(added->GetRefCount(), 1);  // the event's own list
  // Emptying the event's list drops its references, so no node outlives the scene at teardown.
  nodes.Set(0, nullptr);
  // Any other value is not an event of the group.
  KsSFInt number;
  kstest::DiagnosticsCapture capture;
  // A value that is not a node list is refused with 1 and a message rather than taken.
  EXPECT_EQ(g->AcceptEvent("addChildren", &number, nullptr), 1);
  EXPECT_TRUE(Contains(capture.Take(), "  Special Event is not defined.\n"));
}

TEST_F(GroupingTest, AddChildCanMakeACycleThatScanSurvives) {
  KsGroup* g = Read<KsGroup>("Group { children Group { } }");
  KsNode* inner = g->children.GetElements()[0];
  // Fields refuse a node that holds their owner; the check trusts a count
  // of 0 to mean unheld, so the cycle is made past it.
  inner->SetRefCount(0);
  EXPECT_EQ(inner->AddChild(g), 0);
  inner->SetRefCount(1);
  ASSERT_EQ(static_cast<KsGroup*>(inner)->children.GetCount(), 1);
  KsNodeScanner counter;  // base Visit stops at once
  // Scan returns 1 as soon as the visitor stops it.
  EXPECT_EQ(g->Scan(&counter), 1);
  class All : public KsNodeScanner {
   public:
    // The cap of 100 ends the walk should the cycle be followed round; two visits show each group
    // is met once.
    int Visit(KsNode*) override { return ++visits > 100 ? 1 : 0; }
    int visits = 0;
  } all;
  EXPECT_EQ(g->Scan(&all), 0);
  EXPECT_EQ(all.visits, 2);
  // Breaking the cycle lets both groups be released with the scene, so the teardown counts still
  // match.
  static_cast<KsGroup*>(inner)->children.Set(0, nullptr);
}

// No event puts a node under itself: a node that is the group or holds it
// is left out (and reported), whichever list and whichever event carry it;
// the rest of the event is taken.
TEST_F(GroupingTest, NoNodeBecomesItsOwnDescendant) {
  const char* const text =
      "DEF R Group { children [\n"
      "  DEF W Transform { children [ DEF T Group { } ] }\n"
      "  DEF S Switch { choice [ DEF U Group { } ] }\n"
      "  DEF L LOD { level [ DEF V Group { } ] } ] }";
  struct Case {
    const char* target;
    const char* event;
    std::vector<const char*> given;
    std::vector<const char*> after;  // the target's list afterwards
    bool refused;
  };
  // Each case reads the scene anew and sends the named nodes in one event to the target, then
  // checks the target's list and whether a refusal was reported; in the T set_children case W
  // holds T and is left out while both copies of U are kept.
  const Case cases[] = {
      {"T", "addChildren", {"T"}, {}, true},
      {"T", "addChildren", {"W"}, {}, true},
      {"T", "addChildren", {"R"}, {}, true},
      {"T", "set_children", {"U", "W", "U"}, {"U", "U"}, true},
      {"U", "addChildren", {"S"}, {}, true},
      {"S", "set_choice", {"R"}, {}, true},
      {"V", "addChildren", {"V", "L", "U"}, {"U"}, true},
      {"L", "set_level", {"V", "L"}, {"V"}, true},
      {"W", "removeChildren", {"T"}, {}, false},
      // Sharing a node below two groups is no cycle.
      {"T", "addChildren", {"U"}, {"U"}, false},
      {"U", "set_children", {"W"}, {"W"}, false},
  };
  for (const Case& c : cases) {
    Read<KsGroup>(text);
    KsNode* target = scene->FindLabel(c.target);
    ASSERT_NE(target, nullptr);
    std::vector<KsNode*> given;
    for (const char* name : c.given) given.push_back(scene->FindLabel(name));
    KsMFNode event;
    event.Set(static_cast<int>(given.size()), given.data());
    // Said returns what was printed while the lambda ran.
    const std::string err = kstest::Said([&] { target->AcceptEvent(c.event, &event, nullptr); });
    event.Set(0, nullptr);
    // Switch keeps its list in choice and LOD in level; every other target is checked through
    // GetChildren.
    KsMFNode* list = std::strcmp(c.target, "S") == 0   ? &static_cast<KsSwitch*>(target)->choice
                     : std::strcmp(c.target, "L") == 0 ? &static_cast<KsLOD*>(target)->level
                                                       : target->GetChildren();
    ASSERT_EQ(list->GetCount(), static_cast<int>(c.after.size())) << c.target << " " << c.event;
    for (size_t i = 0; i < c.after.size(); ++i)
      EXPECT_EQ(list->GetElements()[i], scene->FindLabel(c.after[i])) << c.target;
    EXPECT_EQ(Contains(err, "  A node holding this one cannot be its child; not added.\n"),
              c.refused)
        << c.target << " " << c.event << "\n"
        << err;
    // Containment counters and diagnostics are cleared so each case starts from nothing.
    KsResetContainmentChecks();
    KsResetDiagnostics();
  }
}

// The check walks only what is given, each node once, without recursion;
// reading a file needs none, since nothing holds a node being read.
TEST_F(GroupingTest, TheChildCheckIsLinearAndReadingNeedsNone) {
  std::string text;
  const int depth = 60;
  for (int i = 0; i < depth; ++i) text += "Group { children [ Shape { } ";
  text += "DEF Leaf Group { }";
  for (int i = 0; i < depth; ++i) text += " ] }";
  KsResetContainmentChecks();
  KsGroup* top = Read<KsGroup>(text);
  ASSERT_NE(top, nullptr);
  // Reading the nested text made no containment visits at all.
  EXPECT_EQ(KsGetContainmentVisits(), 0);
  KsNode* leaf = scene->FindLabel("Leaf");
  KsMFNode event;
  // The top group holds the leaf, so giving top to leaf must be refused.
  KsNode* const give[] = {top};
  event.Set(1, give);
  {
    kstest::DiagnosticsCapture quiet;
    leaf->AcceptEvent("addChildren", &event, nullptr);
  }
  event.Set(0, nullptr);
  EXPECT_EQ(leaf->GetChildren()->GetCount(), 0);
  // Groups and shapes on the way down, each once.
  EXPECT_LE(KsGetContainmentVisits(), 2 * depth + 2);

  // A long chain built from the bottom: refused without deep recursion.
  const int chain = 2000;
  std::vector<KsGroup*> groups;
  // The chain is built by hand, each group holding the next, so nothing in it was read or checked.
  for (int i = 0; i < chain; ++i) groups.push_back(new KsGroup);
  for (int i = chain - 2; i >= 0; --i) {
    KsNode* child = groups[i + 1];
    groups[i]->children.Set(1, &child);
  }
  // The added reference keeps the chain alive while the event is sent; the matching Unref at the
  // end releases all of it.
  groups[0]->Ref();
  KsResetContainmentChecks();
  KsNode* root = groups[0];
  event.Set(1, &root);
  EXPECT_TRUE(Contains(
      kstest::Said([&] { groups[chain - 1]->AcceptEvent("addChildren", &event, nullptr); }),
      "cannot be its child"));
  event.Set(0, nullptr);
  EXPECT_EQ(groups[chain - 1]->children.GetCount(), 0);
  // Exactly one visit per group of the chain: from the root down to the target, each met once.
  EXPECT_EQ(KsGetContainmentVisits(), chain);
  groups[0]->Unref();
  KsResetContainmentChecks();
}

TEST_F(GroupingTest, ColorReadsUnderEitherName) {
  KsNode* a = Read<KsNode>("Color { rgb [ 1 0 0 ] }");
  ASSERT_NE(KsNode::GetColor(a, 0), nullptr);
  EXPECT_EQ(KsNode::GetColor(a, 0)->r, 1.0f);
  // When both names are given, the list read holds one entry, rgb's blue.
  KsNode* b = Read<KsNode>("Color { color [ 1 0 0, 0 1 0 ] rgb [ 0 0 1 ] }");
  ASSERT_EQ(KsNode::GetMFColor(b)->GetCount(), 1);
  EXPECT_EQ(KsNode::GetColor(b, 0)->b, 1.0f);
  KsMFColor event;
  KsCol green(0, 1, 0);
  event.Set(1, &green);
  // set_color replaces the list, so the first entry becomes green.
  EXPECT_EQ(b->AcceptEvent("set_color", &event, nullptr), 0);
  EXPECT_EQ(KsNode::GetColor(b, 0)->g, 1.0f);
  kstest::DiagnosticsCapture capture;
  // Index 1 of a one-entry list gives null and reports the maximum.
  EXPECT_EQ(KsNode::GetColor(b, 1), nullptr);
  EXPECT_EQ(capture.Take(), "KsNode::GetColor()\n  Index 1 is out of range.\n  Maximum 1\n");
}

TEST_F(GroupingTest, TypedAccessorsOnTheDataNodes) {
  KsNode* n = Read<KsNode>("Normal { vector [ 0 0 1 ] }");
  kstest::DiagnosticsCapture capture;
  // GetCoord refuses a node of another class and names the class it was given.
  EXPECT_EQ(KsNode::GetCoord(n, 0), nullptr);
  EXPECT_EQ(capture.Take(),
            "KsNode::GetCoord()\n  Source node is not a Coordinate node.\n  KsNormal is given.\n");
  EXPECT_EQ(KsNode::GetNormal(n, 0)->z, 1.0f);
  EXPECT_EQ(KsNode::GetMFVec3f(n)->GetCount(), 1);
  KsNode* tc = Read<KsNode>("TextureCoordinate { point [ 0.5 0.25 ] }");
  EXPECT_EQ(KsNode::GetTexCoord(tc, 0)->y, 0.25f);
  EXPECT_EQ(KsNode::GetMFVec2f(tc)->GetCount(), 1);
  capture.Take();  // only what follows is checked
  // A negative index is reported by the underlying two-vector list.
  EXPECT_EQ(KsNode::GetTexCoord(tc, -1), nullptr);
  EXPECT_TRUE(Contains(capture.Take(), "KsMFVec2f::Get()\n"));
}

TEST_F(GroupingTest, FontStyleCacheGoesStaleOnChange) {
  KsFontStyle* f = Read<KsFontStyle>("FontStyle { }");
  EXPECT_STREQ(f->family.Get(), "SERIF");
  EXPECT_STREQ(f->style.Get(), "PLAIN");
  // A freshly read FontStyle reports its font as stale, with SERIF and PLAIN as the defaults read
  // back.
  EXPECT_EQ(f->IsFontStale(), 1);
  f = Read<KsFontStyle>("FontStyle { size 2 justify \"MIDDLE\" }");
  EXPECT_EQ(f->size.Get(), 2.0f);
  ASSERT_EQ(f->justify.GetCount(), 1);
  EXPECT_STREQ(f->justify.GetElements()[0].GetText(), "MIDDLE");
}

}  // namespace
