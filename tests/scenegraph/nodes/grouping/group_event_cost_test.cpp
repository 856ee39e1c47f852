// A group's addChildren and removeChildren walk its children whatever the
// event changes: inside a read, each such event charges the children it
// walks, so that one instance whose field is given many times cannot make
// a long walk of every one step. Counted, never timed.
#include <gtest/gtest.h>

#include <string>

#include "scenegraph/core/events/router.h"
#include "scenegraph/core/object/node_factory.h"
#include "scenegraph/core/partition/partition.h"
#include "scenegraph/core/partition/read_context.h"
#include "scenegraph/core/reading/read_allowance.h"
#include "scenegraph/core/scene_test_util.h"
#include "scenegraph/nodes/node_library.h"
#include "scenegraph/nodes/node_library_state.h"

namespace {

class GroupEventCostTest : public testing::Test {
 protected:
  void SetUp() override {
    kstest::ResetNodeLibraryState();
    KsRegisterNodeLibrary();
  }
  void TearDown() override { kstest::ResetNodeLibraryState(); }
};

std::string Repeat(int count, const std::string& text) {
  std::string t;
  for (int i = 0; i < count; ++i) t += text;
  return t;
}

// Each value given to k is handed to T, whose change removes from G a node
// it does not hold: nothing changes, and G's children are walked.
TEST_F(GroupEventCostTest, ChildrenWalkedByAnEventAreCharged) {
  const int kChildren = 2000, kEvents = 300;
  const std::string text =
      "PROTO Q [ field MFNode k [ ] ] {\n"
      "DEF G Group { children [ " +
      Repeat(kChildren, "Group { } ") +
      "] }\n"
      "DEF T Group { children IS k }\n"
      "ROUTE T.children_changed TO G.removeChildren\n"
      "}\n"
      "DEF S Shape { }\n"
      "Q { " +
      Repeat(kEvents, "k USE S ") + "}\n";
  const int64_t before = KsWalkedItems();
  KsPartition scene;
  kstest::Realize(scene, text);
  EXPECT_FALSE(KsReadWasRefused());
  const int64_t walked = KsWalkedItems() - before;
  EXPECT_GE(walked, int64_t(kChildren) * kEvents);
  EXPECT_LE(walked, 2 * KsReadSteps()) << walked << " walked for " << KsReadSteps() << " steps";
}

}  // namespace
