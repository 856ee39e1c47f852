// Worlds as deep as the one depth bound allows, by text and through USE:
// read, drawn, picked, boxed and written back whole, each walk's frames
// small enough that the bound fits the program's stack; past the bound the
// deeper nodes are left out and the read says so.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "graphics/primitives/primitives3d.h"
#include "scenegraph/core/diagnostics_capture.h"
#include "scenegraph/core/math/vec.h"
#include "scenegraph/core/memory/walk_stack.h"
#include "scenegraph/core/node_depth.h"
#include "scenegraph/core/object/node_scanner.h"
#include "scenegraph/core/partition/box_query.h"
#include "scenegraph/core/reading/vrml_pass1.h"
#include "scenegraph/core/writing/out_stream.h"
#include "scenegraph/nodes/data_only/info_nodes.h"
#include "tests/bench/bounded_worlds.h"
#include "tests/scenegraph/nodes/render_test_util.h"

namespace {

// The walks whose frames are measured.
enum Walk { kRead, kDraw, kBox, kScan, kWrite, kWalks };
const char* const kWalkNames[kWalks] = {"read", "draw", "box", "scan", "write"};

std::uintptr_t& Reached(int walk) {
  static std::uintptr_t at[kWalks];
  return at[walk];
}

__attribute__((noinline)) void Note(int walk, const void* mark) {
  Reached(walk) = reinterpret_cast<std::uintptr_t>(mark);
}

// A WorldInfo that tells where on the stack each walk meets it.
class StackProbe : public KsWorldInfo {
 public:
  KsNode* NewInstance() override { return new StackProbe; }
  int ExecTraverse(KsMatrix*) override {
    volatile char mark = 0;
    Note(kDraw, const_cast<char*>(&mark));
    return 0;
  }
  int GetBoundingBox(KsVec3f* min, KsVec3f* max) override {
    volatile char mark = 0;
    Note(kBox, const_cast<char*>(&mark));
    *min = *max = KsVec3f();
    return 0;
  }
  int WriteTypeName(KsOutStream* stream) override {
    volatile char mark = 0;
    Note(kWrite, const_cast<char*>(&mark));
    return KsWorldInfo::WriteTypeName(stream);
  }
};

KsNode* MakeProbe() {
  volatile char mark = 0;
  Note(kRead, const_cast<char*>(&mark));
  return new StackProbe;
}

class ProbeScanner : public KsNodeScanner {
 public:
  int Visit(KsNode* node) override {
    volatile char mark = 0;
    if (std::strcmp(node->GetClassName(), "KsWorldInfo") == 0)
      Note(kScan, const_cast<char*>(&mark));
    return 0;
  }
};

class DeepWorldTest : public kstest::RenderTest {
 protected:
  std::string TempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() /
            ("lv_deepworld_" + std::to_string(testing::UnitTest::GetInstance()->random_seed()) +
             "_" + name))
        .string();
  }
  // Reads the text as a file, as the viewer does; returns what it printed.
  std::string ReadFile(const std::string& text) {
    const std::string path = TempPath("world.wrl");
    EXPECT_TRUE(kstest::WriteFile(path, text));
    delete scene;
    scene = new KsPartition;
    kstest::DiagnosticsCapture capture;
    EXPECT_EQ(scene->ReadFile(path.c_str()), 0);
    std::filesystem::remove(path);
    return capture.Take();
  }
  // Where each walk met the probe at the bottom of the world.
  void Measure(const std::string& text, std::uintptr_t at[kWalks]) {
    for (int w = 0; w < kWalks; ++w) Reached(w) = 0;
    KsOnWalkStack([&] {
      EXPECT_EQ(ReadFile("#VRML V2.0 utf8\n" + text), "");
      Draw();
      KsVec3f lo, hi;
      scene->GetBoundingBox(&lo, &hi);
      ProbeScanner scanner;
      scene->Scan(&scanner);
      KsOutStream stream;
      scene->WriteHeader(&stream);
    });
    for (int w = 0; w < kWalks; ++w) at[w] = Reached(w);
  }
};

// Each walk's stack for one level of nesting: the distance between where it
// meets the same node at two depths. A walk whose frames grow past what the
// bound leaves each level fails here, not in the user's hands.
// A level is a Transform, the heaviest grouping node to draw, or a PROTO
// instance whose private scene holds a Group: one level of the frame's path,
// but two nodes and an instance for every walk to enter.
TEST_F(DeepWorldTest, EveryWalkTakesNoMoreStackALevelThanTheBoundAllows) {
  KsRegisterNodeConstructor("WorldInfo", MakeProbe);
  auto transforms = [](int levels) { return lvbench::NestedTransforms(levels, "WorldInfo { }"); };
  auto instances = [](int levels) {
    std::string t = "PROTO P [ field MFNode n [ ] ] { Group { children IS n } }\n";
    for (int i = 0; i < levels; ++i) t += "P { n [\n";
    t += "WorldInfo { }\n";
    for (int i = 0; i < levels; ++i) t += "] }\n";
    return t;
  };
  const int shallow = 10, deep = 410;
  for (int kind = 0; kind < 2; ++kind) {
    const char* what = kind == 0 ? "Transform" : "instance";
    std::uintptr_t near[kWalks], far[kWalks];
    Measure(kind == 0 ? transforms(shallow) : instances(shallow), near);
    Measure(kind == 0 ? transforms(deep) : instances(deep), far);
    for (int w = 0; w < kWalks; ++w) {
      ASSERT_NE(near[w], 0u) << what << " " << kWalkNames[w] << " did not reach the probe";
      ASSERT_NE(far[w], 0u) << what << " " << kWalkNames[w] << " did not reach the deep probe";
      // The stack grows down on every machine these programs run on.
      ASSERT_GT(near[w], far[w]) << what << " " << kWalkNames[w];
      const std::size_t perLevel = (near[w] - far[w]) / (deep - shallow);
      std::printf("%s %s: %zu bytes a level (at most %zu)\n", what, kWalkNames[w], perLevel,
                  KS_STACK_PER_LEVEL);
      EXPECT_LE(perLevel, KS_STACK_PER_LEVEL) << what << " " << kWalkNames[w];
    }
  }
}

TEST_F(DeepWorldTest, AWorldAsDeepAsTheBoundIsReadDrawnPickedBoxedAndWrittenWhole) {
  struct Case {
    const char* how;
    int levels;  // Transforms above the Shape
    bool whole;  // within the bound: everything works; past it: told
  } cases[] = {
      {"text", 5000, true},
      {"use", 5000, true},
      // The Material below the Shape's Appearance at the deepest level.
      {"text", KS_MAX_NODE_DEPTH - 3, true},
      {"use", KS_MAX_NODE_DEPTH - 3, true},
      {"text", KS_MAX_NODE_DEPTH + 1, false},
      {"use", KS_MAX_NODE_DEPTH + 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.how) + " " + std::to_string(c.levels));
    const bool use = std::strcmp(c.how, "use") == 0;
    const std::string text = lvbench::DeepRedBoxWorld(c.levels, use);
    KsOnWalkStack([&] {
      const std::string read = ReadFile(text);
      const KsReadErrors& errors = scene->GetReadErrors();
      EXPECT_EQ(errors.cutLine, 0);
      if (c.whole || use) {
        EXPECT_EQ(read, "");
        EXPECT_EQ(errors.skipped, 0);
        EXPECT_EQ(errors.deepLine, 0);
      } else {
        // By text the read finds the depth itself, and says where.
        EXPECT_GT(errors.deepLine, c.levels - 10);
        EXPECT_TRUE(kstest::Contains(read, "Nesting Too Deep.")) << read;
      }

      // Drawn: the one red Box reaches the primitive buffer, fills pixels,
      // and is found under the middle of the surface by a click.
      kstest::Recorded().clear();
      PwPickClear();
      PwSetLighting(0);
      const unsigned int background = Paint();
      int red = 0;
      for (const kstest::Primitive& p : kstest::Recorded())
        red += p.colour.red == 255 && p.colour.green == 0 && p.colour.blue == 0;
      const int covered = Drawn(background);
      int id = -1;
      const int picked = PwPickFind(&id, nullptr, nullptr, nullptr, PwPoint2{80, 60}, 1);

      KsVec3f lo, hi;
      kstest::DiagnosticsCapture capture;
      const int boxed = scene->GetBoundingBox(&lo, &hi);
      const std::string boxSaid = capture.Take();
      if (c.whole) {
        EXPECT_GT(red, 0);
        EXPECT_GT(covered, 1000);
        EXPECT_EQ(picked, 1);
        EXPECT_EQ(boxed, 0);
        EXPECT_EQ(lo.z, -6.0f);
        EXPECT_EQ(hi.x, 1.0f);
        EXPECT_EQ(boxSaid, "");
        EXPECT_EQ(KsBoxQueryWasCut(), 0);
      } else {
        EXPECT_EQ(red, 0);
        EXPECT_EQ(covered, 0);
        EXPECT_EQ(picked, 0);
        // Through USE only the box query, which follows every path, finds
        // the depth (the viewer tells it as it opens the world); by text the
        // read left the deeper nodes out already.
        EXPECT_EQ(KsBoxQueryWasCut(), use ? 1 : 0);
        if (use) {
          EXPECT_TRUE(kstest::Contains(boxSaid, "deeper than " + std::to_string(KS_MAX_NODE_DEPTH)))
              << boxSaid;
        }
      }

      // Written and read back: the same nodes, the Box as deep as before.
      if (!c.whole) return;
      const std::string path = TempPath("written.wrl");
      KsFileOutStream out;
      ASSERT_EQ(out.Open(path.c_str()), 0);
      EXPECT_EQ(scene->WriteHeader(&out), 0);
      EXPECT_EQ(out.Close(), 0);
      EXPECT_EQ(out.GetTooDeep(), 0);
      EXPECT_EQ(capture.Take(), "");
      KsPartition back;
      EXPECT_EQ(back.ReadFile(path.c_str()), 0);
      EXPECT_EQ(capture.Take(), "");
      std::filesystem::remove(path);
      EXPECT_EQ(back.GetReadErrors().deepLine, 0);
      EXPECT_EQ(back.GetReadErrors().skipped, 0);
      KsVec3f lo2, hi2;
      EXPECT_EQ(back.GetBoundingBox(&lo2, &hi2), 0);
      EXPECT_EQ(lo2.z, -6.0f);
      EXPECT_EQ(KsBoxQueryWasCut(), 0);
    });
  }
}

// Groups nested past the first pass's bound with no node between them (the
// realiser, which counts nodes, never meets that depth): the read tells the
// depth and where, no bracket, and reads on after them.
TEST_F(DeepWorldTest, GroupsPastTheFirstPassBoundAreToldAsTooDeep) {
  const int groups = KsVrmlPass1::kMaxDepth + 5;
  // A PROTO's body may sit in braces in braces.
  std::string text = "#VRML V2.0 utf8\nPROTO P [ ]\n";
  for (int i = 0; i < groups; ++i) text += "{\n";
  text += "Group { }\n";
  for (int i = 0; i < groups; ++i) text += "}\n";
  text += "Group { } Group { }\n";
  KsOnWalkStack([&] {
    EXPECT_EQ(ReadFile(text), "");
    const KsReadErrors& errors = scene->GetReadErrors();
    EXPECT_EQ(errors.deepLine, 3 + KsVrmlPass1::kMaxDepth);
    EXPECT_EQ(errors.cutLine, 0);
    EXPECT_EQ(errors.skipped, 0);
    EXPECT_EQ(scene->GetNodeCount(), 2);
  });
}

}  // namespace
