// What a read's steps really cost: every kind of step that walks a table, a
// list or a path charges what it walks, so that the steps a file may take
// bound the time it takes. Each row makes one kind of step walk far, and
// the items walked must stay within one constant of the steps charged.
#include <gtest/gtest.h>

#include <string>

#include "scenegraph/core/events/router.h"
#include "scenegraph/core/object/node_factory.h"
#include "scenegraph/core/partition/label_table.h"
#include "scenegraph/core/partition/partition.h"
#include "scenegraph/core/probe_nodes.h"
#include "scenegraph/core/protos/custom_node.h"
#include "scenegraph/core/protos/proto_interface.h"
#include "scenegraph/core/reading/read_allowance.h"
#include "scenegraph/core/scene_state.h"
#include "scenegraph/core/scene_test_util.h"

namespace {

// Items walked per step charged, at most, for every kind of step.
constexpr long long kWalkPerStep = 2;

class StepCostTest : public testing::Test {
 protected:
  void SetUp() override {
    kstest::ResetSceneState();
    kstest::RegisterProbes();
  }
  void TearDown() override { kstest::ResetSceneState(); }
};

std::string Repeat(int count, const std::string& text) {
  std::string t;
  for (int i = 0; i < count; ++i) t += text;
  return t;
}

struct StepRow {
  const char* kind;
  std::string world;
  long long leastWalked;  // so that the row really walks
};

TEST_F(StepCostTest, EveryKindOfStepChargesWhatItWalks) {
  const int kLong = 2000, kMany = 300;
  const StepRow rows[] = {
      // Each instance hands a list of one node used many times to a body
      // group: the cycle check looks at every element.
      {"cycle check of a long list handed on by IS",
       "PROTO P [ field MFNode n [ ] ] { Group { children IS n } }\n"
       "DEF S Group { }\nDEF L Group { children [ " +
           Repeat(kLong, "USE S ") + "] }\n" + Repeat(kMany, "P { n USE L }\n"),
       1LL * kLong * kMany},
      // Each instance's value sets off an event from a node with many
      // routes of another event: every route is passed.
      {"an event passing the routes of other events",
       "PROTO Q [ field SFInt v 0 ] { DEF T Transform { x IS v } DEF U Transform { }\n" +
           Repeat(kLong, "ROUTE T.children TO U.children\n") + "}\n" + Repeat(kMany, "Q { v 1 }\n"),
       1LL * kLong * kMany},
      // One value handed by IS to many fields of the body.
      {"a value handed on to many bindings",
       "PROTO R [ field SFInt v 0 ] { Transform { " + Repeat(kLong / 10, "x IS v ") + "} }\n" +
           Repeat(kMany, "R { v 1 }\n"),
       1LL * kLong / 10 * kMany},
      // Labelled nodes let go of during the read, among many label tables.
      {"labels of nodes let go of",
       "PROTO D [ ] { DEF A Group { } }\n" + Repeat(kLong, "D { }\n") +
           Repeat(kMany, "Shape { child DEF B DEF C Group { } child Group { } }\n"),
       2LL * kMany},
  };
  for (const StepRow& row : rows) {
    SCOPED_TRACE(row.kind);
    const int64_t before = KsWalkedItems();
    KsPartition* p = new KsPartition;
    kstest::Realize(*p, row.world);
    EXPECT_FALSE(KsReadWasRefused());
    const long long steps = KsReadSteps();
    // Nodes let go of die as the read ends, and are its work too.
    delete p;
    const long long walked = KsWalkedItems() - before;
    EXPECT_GE(walked, row.leastWalked);
    EXPECT_LE(walked, kWalkPerStep * steps) << walked << " items walked for " << steps << " steps";
  }
}

}  // namespace
