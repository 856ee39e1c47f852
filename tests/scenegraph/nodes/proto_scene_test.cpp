/*
 * Reads PROTO declarations and their instances through a KsPartition and checks what each instance
 * builds: a KsCustomNode whose private copy of the body takes the instance's field values. After a
 * partition is gone, its nodes' construction and destruction counts must balance. The shared
 * parse-suite corpus is read twice over: once to check those counts and the custom-node build
 * depth after each file, and once to follow nested PROTOs down to the Group they hold. Every test
 * starts and ends with ResetNodeLibraryState and then registers the library again, so each begins
 * from the state a fresh process has.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "scenegraph/core/diagnostics_capture.h"
#include "scenegraph/core/object/node_factory.h"
#include "scenegraph/core/protos/custom_node.h"
#include "scenegraph/core/partition/partition.h"
#include "scenegraph/core/protos/proto_interface.h"
#include "scenegraph/core/events/router.h"
#include "scenegraph/core/scene_test_util.h"
#include "scenegraph/core/math/vec.h"
#include "scenegraph/nodes/node_library.h"
#include "scenegraph/nodes/appearance/shape_nodes.h"
#include "scenegraph/nodes/node_library_state.h"

using kstest::Contains;
using kstest::Realize;

namespace {

// Holds the good and bad folders that the corpus tests read; each file name below is joined onto
// this path.
const std::string kCorpus = LV_SOURCE_DIR "/../shared/corpus/parse-suite/";

class ProtoSceneTest : public testing::Test {
 protected:
  void SetUp() override {
    kstest::ResetNodeLibraryState();
    KsRegisterNodeLibrary();
  }
  void TearDown() override { kstest::ResetNodeLibraryState(); }
};

// Follows an instance down to the Material held by its body's first root: the private copy, then
// its Shape, the Shape's Appearance, and that Appearance's material. The casts are unchecked, so
// this fits only instances whose body has the Tile's shape.
KsMaterial* MaterialOf(KsNode* instance) {
  KsCustomNode* custom = static_cast<KsCustomNode*>(instance);
  KsShape* shape = static_cast<KsShape*>(custom->GetPrivateCopy()->GetNode(0));
  KsAppearance* look = static_cast<KsAppearance*>(shape->appearance.Get());
  return static_cast<KsMaterial*>(look->material.Get());
}

TEST_F(ProtoSceneTest, AColourFieldReachesTheMaterialOfEachInstance) {
  {
    KsPartition p;
    std::string err = Realize(p,
                              "PROTO Tile [ exposedField SFColor col 1 0 0 ] {\n"
                              "  Shape { appearance Appearance {\n"
                              "    material Material { diffuseColor IS col } } geometry Box { } }\n"
                              "}\n"
                              "Tile { } Tile { col 0 1 0 }");
    // The PROTO statement is not a root; only the two Tile instances are.
    ASSERT_EQ(p.GetNodeCount(), 2);
    ASSERT_STREQ(p.GetNode(0)->GetClassName(), "KsCustomNode");
    const KsCol& red = MaterialOf(p.GetNode(0))->diffuseColor.Get();
    EXPECT_EQ(red.r, 1.0f);
    EXPECT_EQ(red.g, 0.0f);
    const KsCol& green = MaterialOf(p.GetNode(1))->diffuseColor.Get();
    EXPECT_EQ(green.r, 0.0f);
    EXPECT_EQ(green.g, 1.0f);
    // Each instance has its own copy of the body. The first instance keeps the default col 1 0 0,
    // while the second takes 0 1 0 on a separate Material node.
    EXPECT_NE(MaterialOf(p.GetNode(0)), MaterialOf(p.GetNode(1)));
    // The instance's extent is its private scene's.
    KsVec3f lo, hi;
    // A result of 0 means the box was found. A default Box of size 2 2 2 spans -1 to 1 on each
    // axis, and that is the extent the instance reports.
    ASSERT_EQ(p.GetNode(0)->GetBoundingBox(&lo, &hi), 0);
    EXPECT_EQ(lo.x, -1.0f);
    EXPECT_EQ(hi.z, 1.0f);
    EXPECT_FALSE(Contains(err, "Duplicate Failed")) << err;
  }
  // The partition is destroyed at the end of the block, so every node made for the instances and
  // their private copies must have been destroyed with it.
  EXPECT_EQ(KsNode::GetConstructedCount(), KsNode::GetDestroyedCount());
}

TEST_F(ProtoSceneTest, CorpusFilesWithProtosReadWithBalancedCounts) {
  int files = 0;
  for (const char* folder : {"good", "bad"}) {
    for (const auto& item : std::filesystem::directory_iterator(kCorpus + folder)) {
      std::ifstream in(item.path(), std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      // Files whose text has no PROTO are skipped and not counted.
      if (text.str().find("PROTO") == std::string::npos) continue;
      ++files;
      // Taking differences for each file keeps one file's check independent of any imbalance left
      // before it.
      const int made = KsNode::GetConstructedCount();
      const int gone = KsNode::GetDestroyedCount();
      {
        KsPartition p;
        kstest::DiagnosticsCapture quiet;
        int result = p.ReadFile(item.path().string().c_str());
        EXPECT_EQ(result, 0) << item.path();
      }
      EXPECT_EQ(KsNode::GetConstructedCount() - made, KsNode::GetDestroyedCount() - gone)
          << item.path();
      // A depth of 0 after each file shows that no instance build was left unfinished, the bad
      // files included.
      EXPECT_EQ(KsCustomNode::GetBuildDepth(), 0);
    }
  }
  // Requiring at least 15 files keeps the loop from passing by finding none.
  EXPECT_GE(files, 15);
}

TEST_F(ProtoSceneTest, CorpusProtosAreRealised) {
  struct Case {
    const char* file;
    int roots;
  } cases[] = {
      {"good/proto-containment-2-deep.wrl", 1},
      {"good/proto-containment-trivial.wrl", 1},
      {"good/proto-impl-exposedfield-event-is.wrl", 1},
      {"good/proto-in-proto-default-value.wrl", 1},
      {"good/def-use-in-proto-default-value.wrl", 1},
  };
  for (const Case& c : cases) {
    KsPartition p;
    kstest::DiagnosticsCapture capture;
    p.ReadFile((kCorpus + c.file).c_str());
    std::string err = capture.Take();
    ASSERT_EQ(p.GetNodeCount(), c.roots) << c.file << "\n" << err;
    EXPECT_STREQ(p.GetNode(0)->GetClassName(), "KsCustomNode") << c.file;
  }
  // Two levels of PROTOs inside PROTO bodies reach the Group at the bottom.
  KsPartition p;
  {
    kstest::DiagnosticsCapture quiet;
    p.ReadFile((kCorpus + "good/proto-containment-2-deep.wrl").c_str());
  }
  KsNode* node = p.GetNode(0);
  // Three KsCustomNodes in turn, each the first root of the private copy above it; the node under
  // the third must be the Group.
  for (int level = 0; level < 3; ++level) {
    ASSERT_STREQ(node->GetClassName(), "KsCustomNode") << level;
    node = static_cast<KsCustomNode*>(node)->GetPrivateCopy()->GetNode(0);
    ASSERT_NE(node, nullptr);
  }
  EXPECT_STREQ(node->GetClassName(), "KsGroup");
}

}  // namespace

// What a PROTO's declaration gets wrong is said by each of its copies, and
// an unused field by every event it is sent: a small file would write
// megabytes. Each such message is said five times in all.
TEST_F(ProtoSceneTest, WhatEveryCopyOfAProtoSaysIsSaidFiveTimes) {
  // Repeats kind, index and value n times. For example, lines(2, "field SFBool f", " TRUE ") gives
  // "field SFBool f0 TRUE field SFBool f1 TRUE ".
  auto lines = [](int n, const char* kind, const char* value) {
    std::string t;
    for (int i = 0; i < n; ++i) t += kind + std::to_string(i) + value;
    return t;
  };
  struct Case {
    std::string text;
    const char* said;
  };
  // The first two cases declare 300 fields or eventIns in P and make three copies. The third
  // declares n, which the body never takes by IS, and makes 40 instances.
  const Case cases[] = {
      {"PROTO P [ " + lines(300, "field SFBool f", " TRUE ") +
           "] { Group { } }\nP { } P { } P { }\n",
       "KsNode::RegisterMember\n  Member Table Overflow.\n"},
      {"PROTO P [ " + lines(300, "eventIn SFBool e", " ") + "] { Group { } }\nP { } P { } P { }\n",
       "KsNode::RegisterEventIn\n  Event Table Overflow.\n"},
      {"PROTO P [ field SFInt n 1 ] { Group { } }\n" + std::string(40, ' ') +
           [] {
             std::string t;
             for (int i = 0; i < 40; ++i) t += "P { } ";
             return t;
           }(),
       "KsPartition::OwnerMemberChanged()\n  IS target not found.(Maybe not used)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    KsResetDiagnostics();
    KsPartition p;
    const std::string said = Realize(p, c.text);
    size_t times = 0;
    // Counts every match, starting each new search one character past the last match.
    for (size_t at = said.find(c.said); at != std::string::npos; at = said.find(c.said, at + 1))
      ++times;
    // Only the first 500 characters are shown on failure, since the text can be long.
    EXPECT_EQ(times, 5u) << said.substr(0, 500);
  }
  // The same for a field sent events every tick.
  KsResetDiagnostics();
  KsPartition p;
  // Nothing in Q's body takes v by IS, so each set_v event has no target.
  Realize(p, "PROTO Q [ exposedField SFInt v 0 ] { Group { } }\nDEF I Q { }\n");
  KsNode* instance = p.FindLabel("I");
  ASSERT_NE(instance, nullptr);
  const std::string said = kstest::Said([&] {
    for (int tick = 0; tick < 20; ++tick) {
      KsSFInt value;
      value.Set(tick);
      instance->AcceptEvent("set_v", &value, nullptr);
    }
  });
  size_t times = 0;
  for (size_t at = said.find("IS target not found"); at != std::string::npos;
       at = said.find("IS target not found", at + 1))
    ++times;
  // The report must appear, but twenty events may write it five times at most.
  EXPECT_GE(times, 1u);
  EXPECT_LE(times, 5u);
}
