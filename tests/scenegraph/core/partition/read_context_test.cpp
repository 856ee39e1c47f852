// The one reset of reading: a read left under way (its context never ended,
// as when a test stops inside it) is forgotten whole, so that the next read
// starts as the first one of the process does.
#include <gtest/gtest.h>

#include <new>

#include "scenegraph/core/partition/label_table.h"
#include "scenegraph/core/partition/read_context.h"
#include "scenegraph/core/probe_nodes.h"
#include "scenegraph/core/reading/local_heap.h"
#include "scenegraph/core/scene_state.h"

namespace {

class ReadContextTest : public testing::Test {
 protected:
  void SetUp() override { kstest::ResetSceneState(); }
  void TearDown() override { kstest::ResetSceneState(); }
};

TEST_F(ReadContextTest, ResetReadsForgetsEveryPartOfAReadLeftUnderWay) {
  KsReadRules small;
  small.bytes.floor = int64_t(1) << 20;
  small.steps.floor = 1000;
  KsSetReadRules(small);
  KsSetLocalHeapLimit(KsLocalHeap::kBlockSize);
  KsReadErrors errors;
  alignas(KsReadContext) unsigned char storage[sizeof(KsReadContext)];
  new (storage) KsReadContext(nullptr, &errors);  // never ended
  ASSERT_TRUE(KsReadUnderWay());
  ASSERT_TRUE(KsReadChargeSteps(10));

  KsResetReads();
  EXPECT_EQ(KsReadContext::Current(), nullptr);
  EXPECT_FALSE(KsReadUnderWay());
  EXPECT_EQ(KsReadSteps(), 0);
  EXPECT_EQ(KsGetReadRules().bytes.floor, KS_READ_BYTES_FLOOR);
  EXPECT_EQ(KsGetReadRules().steps.floor, KS_READ_STEPS_FLOOR);
  // Nothing is noted into the abandoned read's record.
  KsNoteReadError(3);
  EXPECT_EQ(errors.skipped, 0);
  // The parse arenas grow past the limit the read had.
  {
    KsLocalHeap heap;
    EXPECT_NE(heap.Alloc(2 * KsLocalHeap::kBlockSize), nullptr);
  }
  // A labelled node let go of is freed at once, not kept for that read.
  KsLabelTable labels;
  KsNode* node = kstest::MakeProbe();
  ASSERT_EQ(labels.Add("A", node), 0);
  node->Ref();
  const int destroyed = KsNode::GetDestroyedCount();
  KsReleaseAfterRead(node);
  EXPECT_EQ(KsNode::GetDestroyedCount(), destroyed + 1);
}

}  // namespace
