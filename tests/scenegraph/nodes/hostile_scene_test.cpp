// Small hostile files that multiply when read, scanned or drawn: the read
// stays within its allowance of memory and steps, the load-time scans visit
// each node a bounded number of times, and a frame stops after a fixed
// number of shape visits. The work is counted (nodes made, visits), never
// timed; the benchmarks time the same files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>
#include <filesystem>
#include <fstream>
#include <string>

#include "graphics/primitives/primitives3d.h"
#include "graphics/state3d/state3d.h"
#include "render_test_util.h"
#include "scenegraph/core/diagnostics_capture.h"
#include "scenegraph/core/object/node_factory.h"
#include "scenegraph/core/partition/box_query.h"
#include "scenegraph/core/protos/custom_node.h"
#include "scenegraph/core/object/node_scanner.h"
#include "scenegraph/core/partition/partition.h"
#include "scenegraph/core/reading/read_allowance.h"
#include "scenegraph/core/protos/proto_interface.h"
#include "scenegraph/core/events/router.h"
#include "scenegraph/core/scene_test_util.h"
#include "scenegraph/core/math/vec.h"
#include "scenegraph/nodes/bindable/bindable_nodes.h"
#include "scenegraph/nodes/node_library.h"
#include "scenegraph/nodes/node_library_state.h"
#include "scenegraph/nodes/render/primitive_buffer.h"
#include "scenegraph/nodes/render/render_traversal.h"
#include "tests/bench/hostile_worlds.h"

using kstest::Contains;

namespace {

class HostileSceneTest : public testing::Test {
 protected:
  void SetUp() override {
    kstest::ResetNodeLibraryState();
    KsRegisterNodeLibrary();
  }
  void TearDown() override { kstest::ResetNodeLibraryState(); }
  // Writes text to a file of its own and reads it as the viewer does;
  // returns what the read printed.
  std::string ReadFile(KsPartition* p, const std::string& text, int expect = 0) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("lv_hostile_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".wrl");
    {
      std::ofstream out(path, std::ios::binary);
      out << text;
    }
    kstest::DiagnosticsCapture capture;
    EXPECT_EQ(p->ReadFile(path.string().c_str()), expect);
    std::string err = capture.Take();
    std::filesystem::remove(path);
    return err;
  }
};

// Five levels of ten PROTO uses, used 40 times: each instance builds some
// 22,000 nodes, all 40 nearly a million (about a gigabyte). The read is
// refused as too large once what it holds passes its allowance, with one
// message and nothing else said, and it gives back every node it made.
TEST_F(HostileSceneTest, NestedProtoExpansionStaysWithinTheReadsAllowance) {
  const std::string text = lvbench::NestedProtoWorld(5, 10, 40);
  {
    KsPartition p;
    const std::string err = ReadFile(&p, text, 1);
    EXPECT_EQ(p.GetReadErrors().failure, kKsReadTooLarge);
    EXPECT_EQ(err, "KsPartition::ReadFile()\n  Too large for the memory available.\n");
    EXPECT_TRUE(KsReadWasRefused());
    // Stopped within a node's copy of the allowance.
    EXPECT_LE(KsReadPeakBytes(), KsReadByteLimit() + (int64_t(1) << 20));
    EXPECT_EQ(p.GetNodeCount(), 0);
    EXPECT_EQ(p.GetProtoCount(), 0);
    EXPECT_EQ(KsNode::GetConstructedCount(), KsNode::GetDestroyedCount());
  }
}

// Counts the visits of a walk and the distinct nodes visited.
class VisitCounter : public KsNodeScanner {
 public:
  explicit VisitCounter(int enterProto) { SetEnterProto(enterProto); }
  int Visit(KsNode* node) override {
    ++visits;
    if (std::find(seen.begin(), seen.end(), node) == seen.end()) seen.push_back(node);
    return 0;
  }
  long visits = 0;
  std::vector<KsNode*> seen;
};

// P { k [ P { k [ ... ] } ] } with k held by IS in P's body: the instance's
// field and its private scene lead to the same nodes, so a walk entering
// instances went both ways at every level (2^30 visits). Each node is now
// met once, on the path through the body that places it.
TEST_F(HostileSceneTest, ProtoNestThroughIsFieldsIsScannedOncePerNode) {
  {
    KsPartition p;
    EXPECT_EQ(kstest::Realize(p, lvbench::ProtoIsNest(30)), "");
    VisitCounter entering(0);
    EXPECT_EQ(p.Scan(&entering), 0);
    // 30 instances, the Group of each body, the shape and its box.
    EXPECT_EQ(entering.visits, 30 * 2 + 2);
    EXPECT_EQ(entering.seen.size(), 62u);
    VisitCounter outside(1);
    p.Scan(&outside);
    EXPECT_EQ(outside.visits, 30 + 2);
    p.StoreViewpointPaths();
    p.SetTime();
    KsVec3f lo, hi;
    EXPECT_EQ(p.GetBoundingBox(&lo, &hi), 0);
    EXPECT_EQ(hi.x, 1.0f);
  }
  {
    // A viewpoint at the bottom keeps the path through each body.
    KsPartition p;
    EXPECT_EQ(kstest::Realize(p,
                              "PROTO P [ exposedField MFNode k [ ] ] "
                              "{ Transform { translation 0 0 1 children IS k } }\n"
                              "P { k [ P { k [ P { k [ Viewpoint { } ] } ] } ] }"),
              "");
    VisitCounter entering(0);
    p.Scan(&entering);
    EXPECT_EQ(entering.visits, 7);
    p.StoreViewpointPaths();
    KsNodeFinder finder;
    finder.SetTargetName("KsViewpoint");
    finder.SetEnterProto(0);
    p.Scan(&finder);
    ASSERT_EQ(finder.GetCount(), 1);
    KsViewpoint* v = static_cast<KsViewpoint*>(finder.Get(0));
    ASSERT_EQ(v->GetPathCount(), 6);
    KsMatrix m;
    v->GetMatrix(&m);
    KsVec3f at;
    m.Apply(at, KsVec3f(0, 0, 0), 1.0f);
    EXPECT_EQ(at.z, 13.0f);  // three translations and the position
  }
  EXPECT_EQ(KsNode::GetConstructedCount(), KsNode::GetDestroyedCount());
}

// DEF An Group { children [ USE An-1 USE An-1 ] }, 30 levels: 2^30 paths to
// A0. Walks enter a shared node at most KS_SCAN_MAX_VISITS times, boxes are
// worked out once per shared node; a node shared a few times, as real
// worlds share, is still met on every path.
TEST_F(HostileSceneTest, UseGraphDoublingAtEachLevelIsScannedBoundedly) {
  {
    KsPartition p;
    EXPECT_EQ(kstest::Realize(p, lvbench::UseGraph(30)), "");
    ASSERT_EQ(p.GetNodeCount(), 31);
    for (int enterProto : {0, 1}) {
      VisitCounter c(enterProto);
      EXPECT_EQ(p.Scan(&c), 0);
      EXPECT_EQ(c.seen.size(), 32u);  // 31 nodes and the box
      EXPECT_LE(c.visits, (long)KS_SCAN_MAX_VISITS * 32);
      EXPECT_GT(c.GetLeftOut(), 0);
    }
    p.StoreViewpointPaths();
    p.SetTime();
    EXPECT_EQ(p.GetViewpoint(0), nullptr);
    KsVec3f lo, hi;
    EXPECT_EQ(p.GetBoundingBox(&lo, &hi), 0);
    EXPECT_LE(KsBoxQueryComputed(), 32 + 31);
    EXPECT_EQ(lo.x, -1.0f);
    EXPECT_EQ(hi.y, 1.0f);
  }
  {
    KsPartition p;
    EXPECT_EQ(kstest::Realize(p,
                              "DEF S Shape { geometry Box { } } "
                              "Group { children [ USE S USE S USE S ] }"),
              "");
    VisitCounter c(0);
    p.Scan(&c);
    EXPECT_EQ(c.visits, 1 + 4 * 2);  // the group, and the shape with its box four times
    EXPECT_EQ(c.GetLeftOut(), 0);
  }
  EXPECT_EQ(KsNode::GetConstructedCount(), KsNode::GetDestroyedCount());
}

class HostileDrawTest : public kstest::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    KsSetPrimitiveObserver(nullptr);  // hundreds of thousands of boxes
  }
};

// A frame stops drawing after KS_MAX_FRAME_SHAPES shapes and says it left
// the rest out; a world within the limit draws whole.
TEST_F(HostileDrawTest, FrameStopsAfterTheShapeLimit) {
  Read(lvbench::UseGraph(18));  // 262,144 paths to the shape
  // As heavy as a large world's files, so that the shapes end the frame
  // before its work does.
  KsSetTraversalWorldBytes(int64_t(1) << 30);
  scene->TraverseFromRoot();
  EXPECT_EQ(KsTraversalShapeVisits(), KS_MAX_FRAME_SHAPES);
  EXPECT_EQ(KsTraversalWasCut(), 1);
  // The next frame counts afresh.
  Read(lvbench::UseGraph(10));
  scene->TraverseFromRoot();
  // Every root is drawn: A1 .. A10 reach 2 + 4 + ... + 1024 shapes; A0 is
  // a root shape of its own, drawn directly.
  EXPECT_EQ(KsTraversalShapeVisits(), 2046);
  EXPECT_EQ(KsTraversalWasCut(), 0);
}

// Vertices handed on to the graphics library, counted by the observer.
long long& HandedVertices() {
  static long long n = 0;
  return n;
}

void CountVertices(int, int vertexCount, const PwVec3*, int, const PwVec3*, PwColor, int) {
  HandedVertices() += vertexCount;
}

// One root whose Groups each hold the one before twice, over a Sphere:
// 2^levels paths to it in well under a kilobyte.
std::string DoublingSpheres(int levels) {
  std::string t = "DEF A0 Shape { geometry Sphere { } }";
  for (int i = 1; i <= levels; ++i) {
    const std::string prev = "A" + std::to_string(i - 1);
    t = "DEF A" + std::to_string(i) + " Group { children [ " + t + " USE " + prev + " ] }";
  }
  return "#VRML V2.0 utf8\n" + t + "\n";
}

// `count` Spheres side by side, each in a Transform of its own.
std::string SpheresInARow(int count) {
  std::string t = "#VRML V2.0 utf8\n";
  for (int i = 0; i < count; ++i)
    t += "Transform { translation " + std::to_string(i) +
         " 0 0 children Shape { geometry Sphere { } } }\n";
  return t;
}

// A frame spends what its world's files allow, counted in nodes entered and
// primitives and vertices handed on at the tessellation level in force: a
// world of its own weight draws whole, and a small file that multiplies is
// cut at its allowance (and says so) however fine its spheres.
TEST_F(HostileDrawTest, FrameWorkIsBoundedByTheWorldsFiles) {
  KsSetPrimitiveObserver(CountVertices);
  struct Case {
    std::string text;
    int level;
    long long vertices;  // all of them when the world draws whole, else 0
  };
  // A sphere of level n hands on 8n^2 - 4n vertices (its pole bands are
  // triangles).
  const Case cases[] = {
      {DoublingSpheres(17), 4, 0},
      {DoublingSpheres(17), 15, 0},
      {SpheresInARow(3000), 4, 3000LL * 112},
      {SpheresInARow(1000), 15, 1000LL * 1740},
      {DoublingSpheres(10), 4, 1024LL * 112},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.text.size()) + " bytes, level " + std::to_string(c.level));
    Read(c.text);
    KsSetTessellation(c.level);
    KsSetTraversalWorldBytes(static_cast<int64_t>(c.text.size()));
    HandedVertices() = 0;
    scene->TraverseFromRoot();
    const int64_t limit = KS_FRAME_WORK_FLOOR + KS_FRAME_WORK_PER_BYTE * int64_t(c.text.size());
    EXPECT_EQ(KsTraversalWorkLimit(), limit);
    if (c.vertices > 0) {
      EXPECT_EQ(HandedVertices(), c.vertices);
      EXPECT_EQ(KsTraversalWasCut(), 0);
    } else {
      // What fits is drawn: the frame ends within one primitive of its
      // allowance.
      EXPECT_LE(HandedVertices(), limit);
      EXPECT_GT(HandedVertices(), limit * 3 / 4);
      EXPECT_LE(KsTraversalWork(), limit + 1 + KS_PRIMITIVE_CAPACITY);
      EXPECT_EQ(KsTraversalWasCut(), 1);
    }
  }
  // A file's geometry that multiplies within one node (a long spine times
  // its cross-section) stops where the frame's work does.
  std::string spine;
  for (int i = 0; i < 20000; ++i) spine += std::to_string(i) + " 0 0,";
  std::string section;
  for (int i = 0; i < 200; ++i) section += std::to_string(i % 2) + " " + std::to_string(i) + ",";
  const std::string text =
      "Shape { geometry Extrusion { crossSection [" + section + "] spine [" + spine + "] } }";
  Read(text);
  KsSetTraversalWorldBytes(static_cast<int64_t>(text.size()));
  scene->TraverseFromRoot();
  EXPECT_LE(KsTraversalWork(), KsTraversalWorkLimit() + 5 * 200 + 10);
  EXPECT_EQ(KsTraversalWasCut(), 1);
  KsSetTessellation(KS_TESSELLATION_DEFAULT);
  KsResetRenderTraversal();
}

// A square that fills the window is four vertices but a window of pixels: a
// small file that multiplies it (131,072 of them) is cut by what its
// polygons may paint, where its vertices alone would pass; a few draw whole.
TEST_F(HostileDrawTest, FrameWorkCountsWhatItsPolygonsMayPaint) {
  const std::string square =
      "Shape { geometry IndexedFaceSet { solid FALSE coord Coordinate { point [ -50 -50 -5, 50 -50 "
      "-5, 50 50 -5, -50 50 -5 ] } coordIndex [ 0 1 2 3 ] } }";
  const PwProjection* p = PwGetProjection();
  const int64_t window = int64_t(p->width) * p->height;
  ASSERT_GT(window, 0);
  for (int levels : {17, 3}) {
    std::string t = "DEF A0 " + square;
    for (int i = 1; i <= levels; ++i)
      t = "DEF A" + std::to_string(i) + " Group { children [ " + t + " USE A" +
          std::to_string(i - 1) + " ] }";
    t = "#VRML V2.0 utf8\n" + t + "\n";
    SCOPED_TRACE(levels);
    Read(t);
    KsSetTraversalWorldBytes(static_cast<int64_t>(t.size()));
    PwPose zero = {};
    PwSetEye(&zero);
    const int64_t before = PwPaintedPixels();
    scene->TraverseFromRoot();
    const int64_t painted = PwPaintedPixels() - before;
    if (levels > 3) {
      EXPECT_EQ(KsTraversalWasCut(), 1);
      EXPECT_LE(painted, KsTraversalWorkLimit() * KS_FRAME_PIXELS_PER_UNIT + window);
    } else {
      EXPECT_EQ(KsTraversalWasCut(), 0);
      EXPECT_EQ(painted, window << levels);
    }
  }
  KsResetRenderTraversal();
}

// A face set's walk charges the indices it passes over, drawn or not: one
// whose faces all miss their points, used on 4,096 paths, stops where the
// frame's work does instead of walking its list on every path.
TEST_F(HostileDrawTest, AFaceSetWalkChargesTheIndicesItPasses) {
  std::string faces;
  for (int i = 0; i < 2000; ++i) faces += "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 99 -1 ";
  std::string t =
      "DEF A0 Shape { geometry IndexedFaceSet { coord Coordinate { point [0 0 0] }"
      " coordIndex [" +
      faces + "] } }";
  for (int i = 1; i <= 12; ++i) {
    const std::string prev = "A" + std::to_string(i - 1);
    t = "DEF A" + std::to_string(i) + " Group { children [ " + t + " USE " + prev + " ] }";
  }
  Read(t);
  const long long steps = KsDrawSteps();
  kstest::DiagnosticsCapture capture;
  scene->TraverseFromRoot();
  const std::string err = capture.Take();
  EXPECT_EQ(KsTraversalWasCut(), 1);
  EXPECT_LE(KsDrawSteps() - steps, KsTraversalWorkLimit() + 21);  // within one face
  EXPECT_LE(std::count(err.begin(), err.end(), '\n'), 5 * 4);
  KsResetRenderTraversal();
}

}  // namespace
