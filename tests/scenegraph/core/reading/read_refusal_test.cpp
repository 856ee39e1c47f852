// A read refused as it passes its allowance: for bytes before they are
// taken (a long list is checked before its array is made), for steps as
// too complex, each with its own cause, and with everything given back.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "scenegraph/core/diagnostics_capture.h"
#include "scenegraph/core/memory/heap_count.h"
#include "scenegraph/core/object/node_factory.h"
#include "scenegraph/core/partition/partition.h"
#include "scenegraph/core/partition/read_context.h"
#include "scenegraph/core/probe_nodes.h"
#include "scenegraph/core/reading/read_allowance.h"
#include "scenegraph/core/scene_state.h"
#include "scenegraph/core/scene_test_util.h"

namespace {

class ReadRefusalTest : public testing::Test {
 protected:
  void SetUp() override {
    kstest::ResetSceneState();
    kstest::RegisterProbes();
  }
  void TearDown() override { kstest::ResetSceneState(); }
};

struct Outcome {
  int result = 0;
  std::string err;
  KsReadFailure failure = kKsReadOk;
  int roots = 0;
  int64_t peak = 0;  // the most the process held above its start
};

Outcome ReadAsFile(const std::string& name, const std::string& body) {
  const std::string path = testing::TempDir() + name;
  EXPECT_TRUE(kstest::WriteFile(path, "#VRML V2.0 utf8\n" + body));
  Outcome out;
  const size_t start = KsHeapHeld();
  KsResetHeapPeak();
  KsPartition p;
  kstest::DiagnosticsCapture capture;
  out.result = p.ReadFile(path.c_str());
  out.err = capture.Take();
  out.peak = (int64_t)KsHeapPeak() - (int64_t)start;
  out.failure = p.GetReadErrors().failure;
  out.roots = p.GetNodeCount();
  std::remove(path.c_str());
  return out;
}

// What one step may take after the check that let it: a node's blocks.
constexpr int64_t kOneStep = 16 * 1024;

std::string Repeat(int count, const std::string& text) {
  std::string t;
  for (int i = 0; i < count; ++i) t += text;
  return t;
}

// Lists of each kind of element, each past a small allowance of bytes on
// its own: the read is refused before the list's array passes it.
TEST_F(ReadRefusalTest, ALongListIsRefusedBeforeItsPeakPassesTheAllowance) {
  KsReadRules rules;
  rules.bytes = {int64_t(2) << 20, 1, INT64_MAX};
  struct Case {
    const char* name;
    std::string body;
  } cases[] = {
      {"floats", "PROTO P [ field MFFloat v [ " + Repeat(400000, "1 2 3 ") + "] ] { }\n"},
      {"vectors", "PROTO P [ field MFVec3f v [ " + Repeat(300000, "1 2 3, ") + "] ] { }\n"},
      {"strings", "PROTO P [ field MFString v [ " + Repeat(200000, "\"a\" ") + "] ] { }\n"},
      {"nodes", "Group { children [ " + Repeat(40000, "Group { } ") + "] }\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KsSetReadRules(rules);
    const Outcome out = ReadAsFile(std::string("refusal_") + c.name + ".wrl", c.body);
    EXPECT_EQ(out.result, 1);
    EXPECT_EQ(out.failure, kKsReadTooLarge);
    EXPECT_TRUE(kstest::Contains(
        out.err, "KsPartition::ReadFile()\n  Too large for the memory available.\n"))
        << out.err;
    EXPECT_EQ(out.roots, 0);
    EXPECT_TRUE(KsReadWasRefused());
    EXPECT_FALSE(KsReadRefusedForSteps());
    // Checked before each large block it takes, a read never holds more
    // than the small blocks of one step past its limit.
    EXPECT_LE(out.peak, KsReadByteLimit() + kOneStep);
  }
}

// More steps than the file allows: too complex, not too large, in its own
// words, and given back as a read too large is.
TEST_F(ReadRefusalTest, TooManyStepsAreTooComplexNotTooLarge) {
  KsReadRules rules;
  rules.steps = {1000, 0, INT64_MAX};
  KsSetReadRules(rules);
  const int made = KsNode::GetConstructedCount();
  const Outcome out = ReadAsFile("refusal_steps.wrl", Repeat(2000, "Group { }\n"));
  EXPECT_EQ(out.result, 1);
  EXPECT_EQ(out.failure, kKsReadTooComplex);
  EXPECT_EQ(out.err, "KsPartition::ReadFile()\n  Too complex for a file of its size.\n");
  EXPECT_EQ(out.roots, 0);
  EXPECT_TRUE(KsReadRefusedForSteps());
  EXPECT_EQ(KsNode::GetDestroyedCount(), KsNode::GetConstructedCount());
  // The words widen it: the same world reads under the default rules.
  KsResetReads();
  const Outcome fine = ReadAsFile("refusal_steps_fine.wrl", Repeat(2000, "Group { }\n"));
  EXPECT_EQ(fine.result, 0);
  EXPECT_EQ(fine.err, "");
  EXPECT_GT(KsNode::GetConstructedCount() - made, 2000);
  // The words' weight is taken as they are read: one byte a word and a
  // blank, no comments, no runs of blanks.
  EXPECT_EQ(KsReadFileBytes(), int64_t(2000) * (6 + 2 + 2));
}

}  // namespace
