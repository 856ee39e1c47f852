// What small files that copy much cost while they are read, counted in
// bytes held through operator new and in steps (never timed): every read is
// charged what it really holds and does against one allowance, whatever
// kind of object its copies make; past it the read fails as too large with
// one message and gives back everything it made; an EXTERNPROTO file named
// again and again is read once.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "scenegraph/core/diagnostics_capture.h"
#include "scenegraph/core/object/node_factory.h"
#include "scenegraph/nodes/node_library_state.h"
#include "support/memory/counted_new.h"
#include "scenegraph/core/events/router.h"
#include "scenegraph/core/object/node.h"
#include "scenegraph/core/partition/partition.h"
#include "scenegraph/core/reading/read_allowance.h"
#include "scenegraph/core/protos/proto_interface.h"
#include "scenegraph/core/scene_test_util.h"
#include "scenegraph/nodes/node_library.h"
#include "tests/bench/hostile_worlds.h"

namespace {

constexpr size_t kMB = 1024 * 1024;
const char kTooLarge[] = "KsPartition::ReadFile()\n  Too large for the memory available.\n";

class ReadMemoryTest : public testing::Test {
 protected:
  // What these tests check does not depend on the size of the allowance,
  // only on its being kept: they read under one a fifth of a real read's,
  // large enough for the worlds that must read (the nested lattice peaks
  // near 40 MB), and are done in a fraction of the time.
  void SetUp() override {
    kstest::ResetNodeLibraryState();
    KsRegisterNodeLibrary();
    KsReadRules small;
    small.bytes.floor = 48 * (int64_t)kMB;
    small.steps.floor = KS_READ_STEPS_FLOOR / 10;
    KsSetReadRules(small);
  }
  void TearDown() override { kstest::ResetNodeLibraryState(); }
  std::string Path(const std::string& name) {
    return testing::TempDir() + "lv_read_memory_" + name;
  }
  // Reads the file into *scene; what it printed, its peak above what was
  // held before, and what it left held (kept, when asked).
  std::string Read(KsPartition* scene, const std::string& path, size_t* peak, int expect = 0,
                   long long* kept = nullptr) {
    kstest::DiagnosticsCapture capture;
    const size_t before = kstest::HeldBytes();
    kstest::ResetPeak();
    EXPECT_EQ(scene->ReadFile(path.c_str()), expect) << path;
    if (kept) *kept = (long long)kstest::HeldBytes() - (long long)before;
    *peak = kstest::PeakBytes() - before;
    return capture.Take();
  }
};

// What a refused read may leave held the first time the process meets a
// kind of object: the class records made once (a few dozen of tens of
// bytes). A read met before leaves nothing (see the ceiling test).
constexpr long long kFirstMeeting = 8 * 1024;

int CountOf(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

std::string Points(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += std::to_string(i % 10) + " 0 1,\n";
  return text;
}

// A PROTO whose body holds one list of 10,000 points, instantiated 4,000
// times in about 100 KB, would hold about a gigabyte. Its copies are charged
// what they hold, so the read is refused once past its allowance, with the
// one message, holds no more than a few hundred MB, and keeps nothing.
TEST_F(ReadMemoryTest, ProtoCopiesAreChargedForTheValuesTheyDuplicate) {
  const std::string points = Points(10000);
  struct Case {
    const char* name;
    std::string text;
    int statements;
  } cases[] = {
      {"in the body", "PROTO P [ ] { Coordinate { point [\n" + points + "] } }\n", 4000},
      {"in a default handed on by IS",
       "PROTO P [ field MFVec3f p [\n" + points + "] ] { Coordinate { point IS p } }\n", 4000},
      {"nested instances",
       "PROTO P [ ] { PROTO C [ ] { Coordinate { point [\n" + points +
           "] } }\n"
           "Group { children [\n" +
           [] {
             std::string shapes;
             for (int i = 0; i < 20; ++i) shapes += "Shape { geometry PointSet { coord C { } } }\n";
             return shapes;
           }() +
           "] } }\n",
       400},
  };
  for (Case& c : cases) {
    for (int i = 0; i < c.statements; ++i) c.text += "P { }\n";
    const std::string path = Path("copies.wrl");
    ASSERT_TRUE(kstest::WriteFile(path, "#VRML V2.0 utf8\n" + c.text));
    size_t peak = 0;
    long long kept = 0;
    {
      KsPartition scene;
      const std::string err = Read(&scene, path, &peak, 1, &kept);
      EXPECT_EQ(err, kTooLarge) << c.name;
      EXPECT_EQ(scene.GetReadErrors().failure, kKsReadTooLarge) << c.name;
      EXPECT_EQ(scene.GetNodeCount(), 0) << c.name;
      EXPECT_EQ(scene.GetProtoCount(), 0) << c.name;
    }
    std::printf("%s: %zu bytes, peak %zu MB, %lld steps\n", c.name, c.text.size(), peak / kMB,
                (long long)KsReadSteps());
    EXPECT_LT(peak, 400 * kMB) << c.name;
    EXPECT_LE(kept, kFirstMeeting) << c.name;
    std::remove(path.c_str());
    EXPECT_EQ(KsNode::GetConstructedCount(), KsNode::GetDestroyedCount());
  }
}

// N lines of the same EXTERNPROTO statement read and copied their file N
// times, and the count of files read started afresh after each: 1,000
// lines took gigabytes. The file is read once for the whole read, and its
// copies are charged to the one allowance of the file that names them.
TEST_F(ReadMemoryTest, RepeatedExternprotoStatementsReadTheirFileOnce) {
  const std::string lib = Path("extern_lib.wrl");
  std::string body = "#VRML V2.0 utf8\nPROTO X [ ] { Group { children [\n";
  for (int i = 0; i < 400; ++i) body += "Shape { geometry Box { } }\n";
  body += "] } }\n";
  ASSERT_TRUE(kstest::WriteFile(lib, body));
  const int statements = 1000;
  std::string text = "#VRML V2.0 utf8\n";
  for (int i = 0; i < statements; ++i) text += "EXTERNPROTO X [ ] \"" + lib + "\"\n";
  text += "X { }\n";
  const std::string path = Path("extern_user.wrl");
  ASSERT_TRUE(kstest::WriteFile(path, text));
  KsNode::ResetGlobals();
  size_t peak = 0;
  long long kept = 0;
  {
    KsPartition scene;
    const std::string err = Read(&scene, path, &peak, 1, &kept);
    EXPECT_EQ(err, kTooLarge);
    const int64_t made = KsNode::GetConstructedCount();
    // Past the floor, and refused soon after: each copy is charged as it
    // is made (a node holds far more than 64 bytes).
    EXPECT_LE(made, KsGetReadRules().bytes.floor / 64);
    EXPECT_EQ(scene.GetNodeCount(), 0);
    std::printf("%d EXTERNPROTO lines: %lld nodes made, peak %zu MB\n", statements, (long long)made,
                peak / kMB);
  }
  EXPECT_LT(peak, 400 * kMB);
  EXPECT_LE(kept, kFirstMeeting);
  EXPECT_EQ(KsNode::GetConstructedCount(), KsNode::GetDestroyedCount());
  std::remove(path.c_str());
  std::remove(lib.c_str());
}

// Under a ceiling on what the process may hold (as a full 32-bit address
// space is), a read that would pass it fails as too large and gives back
// everything it made before ReadFile returns: the bytes held afterwards are
// those held before, nothing leaks, and the next world opens.
TEST_F(ReadMemoryTest, AReadUnderACeilingFailsAsTooLargeAndGivesEverythingBack) {
  // The ceiling, not the floor, is what the read meets here.
  KsResetReads();
  struct Case {
    const char* name;
    std::string text;
    size_t room;
  } cases[] = {
      {"many instances",
       [] {
         std::string t = "#VRML V2.0 utf8\nPROTO P [ ] { Group { } }\n";
         for (int i = 0; i < 20000; ++i) t += "P { }\n";
         return t;
       }(),
       2 * kMB},
      {"nested PROTOs", lvbench::NestedProtoWorld(5, 10, 40), 100 * kMB},
      {"IS bindings", lvbench::IsBindingsWorld(1000), 100 * kMB},
      {"empty strings", lvbench::EmptyStringsWorld(100000, 1000), 50 * kMB},
  };
  const std::string next = Path("next.wrl");
  ASSERT_TRUE(kstest::WriteFile(next, "#VRML V2.0 utf8\nGroup { children Shape { } }\n"));
  for (const Case& c : cases) {
    const std::string path = Path("ceiling.wrl");
    ASSERT_TRUE(kstest::WriteFile(path, c.text));
    // Twice: what the process keeps for itself once (class records, the
    // room of its queues) is there before the second read.
    for (int pass = 0; pass < 2; ++pass) {
      KsPartition* scene = new KsPartition;
      kstest::DiagnosticsCapture capture;
      const size_t before = kstest::HeldBytes();
      kstest::ResetPeak();
      kstest::SetThrowingCeiling(before + c.room);
      EXPECT_EQ(scene->ReadFile(path.c_str()), 1) << c.name;
      kstest::SetThrowingCeiling(0);
      const size_t after = kstest::HeldBytes();
      const size_t peak = kstest::PeakBytes() - before;
      const std::string err = capture.Take();
      EXPECT_EQ(scene->GetReadErrors().failure, kKsReadTooLarge) << c.name;
      EXPECT_EQ(CountOf(err, kTooLarge), 1) << c.name;
      EXPECT_LE(peak, c.room) << c.name;
      if (pass == 1) {
        EXPECT_EQ(after, before) << c.name;
      }
      EXPECT_EQ(scene->GetNodeCount(), 0) << c.name;
      delete scene;
      EXPECT_EQ(KsNode::GetConstructedCount(), KsNode::GetDestroyedCount()) << c.name;
    }
    KsPartition again;
    size_t peak = 0;
    EXPECT_EQ(Read(&again, next, &peak), "") << c.name;
    EXPECT_EQ(again.GetNodeCount(), 1) << c.name;
    std::remove(path.c_str());
  }
  std::remove(next.c_str());
}

// Small files whose copies make tables, values and work rather than nodes:
// each either reads or is refused with the one message of its cause (its
// memory, or its work), below 400 MB at its peak, within its steps, and
// gives all back when dropped.
TEST_F(ReadMemoryTest, EveryHostileClassIsBoundedByTheOneMeasure) {
  const char kTooComplex[] = "Too complex for a file of its size.";
  const char kTooLargeLine[] = "Too large for the memory available.";
  struct Case {
    const char* name;
    std::string text;
    size_t most;  // peak allowed
    KsReadFailure refusal;
  } cases[] = {
      {"IS x1,000, 4 levels 10 wide", lvbench::IsBindingsWorld(1000), 400 * kMB, kKsReadTooLarge},
      {"1,000 interface fields", lvbench::InterfaceFieldsWorld(1000), 400 * kMB, kKsReadTooLarge},
      {"1,000 eventIns", lvbench::EventInsWorld(1000), 400 * kMB, kKsReadTooLarge},
      {"1,000 routes in the body", lvbench::BodyRoutesWorld(1000), 400 * kMB, kKsReadTooLarge},
      {"100,000 empty strings x1,000", lvbench::EmptyStringsWorld(100000, 1000), 400 * kMB,
       kKsReadTooLarge},
      // Each instance's lattice lets go of some 100,000 references that no
      // label can name again: they go at once, not at the end of the read.
      // Its peak is small: it is refused for its work.
      {"lattice in 1,000 instances", lvbench::LatticeInstancesWorld(18, 50, 1000), 64 * kMB,
       kKsReadTooComplex},
      {"lattice nested 10x10x10 by IS", lvbench::NestedLatticeWorld(6, 5, 4, 10), 64 * kMB,
       kKsReadTooComplex},
  };
  for (const Case& c : cases) {
    const std::string path = Path("hostile.wrl");
    ASSERT_TRUE(kstest::WriteFile(path, c.text));
    size_t peak = 0;
    long long kept = 0;
    int result = 0;
    {
      KsPartition scene;
      kstest::DiagnosticsCapture capture;
      const size_t before = kstest::HeldBytes();
      kstest::ResetPeak();
      result = scene.ReadFile(path.c_str());
      kept = (long long)kstest::HeldBytes() - (long long)before;
      peak = kstest::PeakBytes() - before;
      const std::string err = capture.Take();
      if (result != 0) {
        const bool work = c.refusal == kKsReadTooComplex;
        EXPECT_EQ(scene.GetReadErrors().failure, c.refusal) << c.name;
        EXPECT_EQ(CountOf(err, work ? kTooComplex : kTooLargeLine), 1) << c.name;
        EXPECT_EQ(CountOf(err, work ? kTooLargeLine : kTooComplex), 0) << c.name;
        EXPECT_EQ(scene.GetNodeCount(), 0) << c.name;
        EXPECT_LE(kept, kFirstMeeting) << c.name;
      } else {
        EXPECT_EQ(CountOf(err, "Too large"), 0) << c.name;
        EXPECT_EQ(CountOf(err, "Too complex"), 0) << c.name;
      }
      EXPECT_LE(KsReadSteps(), KsReadStepLimit() + KS_MAX_FRAME_DELIVERIES) << c.name;
    }
    std::printf("%-32s %7zu bytes: %s, peak %zu MB, %lld steps of %lld\n", c.name, c.text.size(),
                result == 0 ? "read" : "refused", peak / kMB, (long long)KsReadSteps(),
                (long long)KsReadStepLimit());
    EXPECT_LT(peak, c.most) << c.name;
    EXPECT_EQ(KsNode::GetConstructedCount(), KsNode::GetDestroyedCount()) << c.name;
    std::remove(path.c_str());
  }
}

// What the allowance must not refuse: a file of about 100 KB whose PROTO
// copies really hold some 200 MB reads whole.
TEST_F(ReadMemoryTest, ASmallFileThatExpandsToTwoHundredMegabytesReads) {
  // The size is what this one checks: a real read's allowance.
  KsResetReads();
  // Each copy holds the 10,000 points and a little more, whatever the size
  // of a point on this build.
  const int instances = (int)(200 * kMB / (10000 * sizeof(KsVec3f) + 4096));
  const std::string text = lvbench::ExpandingWorld(10000, instances);
  const std::string path = Path("expanding.wrl");
  ASSERT_TRUE(kstest::WriteFile(path, text));
  size_t peak = 0;
  {
    KsPartition scene;
    EXPECT_EQ(Read(&scene, path, &peak), "");
    EXPECT_EQ(scene.GetNodeCount(), instances);
  }
  std::printf("%zu bytes, %d instances: peak %zu MB\n", text.size(), instances, peak / kMB);
  EXPECT_GT(peak, 180 * kMB);
  EXPECT_LT(text.size(), 100000u);
  std::remove(path.c_str());
}

}  // namespace
