/*
 * Tests the KsNode base behaviour through a probe node type. Covered are member table limits,
 * event dispatch by set_ and _changed names, reference counting and destruction, define names,
 * member lookup, and depth-first scans that end on cycles. The tests also cover reading a body
 * from words, duplication, the base-class defaults, and the shared turn count for repeated
 * reports. The fixture resets the shared scene state around every test and zeroes the probe's
 * release-hook counter, so the constructed and destroyed counts each test checks start from zero.
 * Expected diagnostic text is captured and compared whole.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "scenegraph/core/diagnostics_capture.h"
#include "scenegraph/core/object/node.h"
#include "scenegraph/core/object/node_containment.h"
#include "scenegraph/core/object/node_duplicator.h"
#include "scenegraph/core/object/node_factory.h"
#include "scenegraph/core/object/node_scanner.h"
#include "scenegraph/core/partition/partition.h"
#include "scenegraph/core/probe_nodes.h"
#include "scenegraph/core/scene_state.h"
#include "scenegraph/core/scene_test_util.h"

using kstest::Contains;
using kstest::PartitionProbe;

namespace {

class NodeTest : public testing::Test {
 protected:
  // The state is reset before the probe counter is zeroed and the probe types are registered, so
  // each test starts from the same empty registry.
  void SetUp() override {
    kstest::ResetSceneState();
    PartitionProbe::ReleaseHooks() = 0;
    kstest::RegisterProbes();
  }
  void TearDown() override { kstest::ResetSceneState(); }
};

// A node with as many members as a test asks for.
class WideNode : public KsNode {
 public:
  // fields is sized up front, and all names are pushed before any registration. This way neither
  // the field addresses nor the c_str pointers given to RegisterMember move when a vector grows.
  explicit WideNode(int count) : fields(static_cast<size_t>(count)) {
    for (int i = 0; i < count; ++i) {
      names.push_back("m" + std::to_string(i));
    }
    for (int i = 0; i < count; ++i) {
      // Each result is 0 when the member is accepted and 1 when the table refuses it.
      results.push_back(RegisterMember(names[static_cast<size_t>(i)].c_str(),
                                       &fields[static_cast<size_t>(i)], 1));
    }
    RegisterDone();
  }
  std::vector<std::string> names;
  std::vector<KsSFInt> fields;
  std::vector<int> results;
};

TEST_F(NodeTest, MemberTableHoldsAtMost256Members) {
  kstest::DiagnosticsCapture capture;
  WideNode* node = new WideNode(257);
  std::string err = capture.Take();
  // Indices 0 to 255 fit, so 256 members are accepted; the 257th is refused with a single report.
  EXPECT_EQ(node->results[255], 0);
  EXPECT_EQ(node->results[256], 1);
  EXPECT_EQ(err, "KsNode::RegisterMember\n  Member Table Overflow.\n");
  EXPECT_EQ(node->GetMemberCount(), 256);
  EXPECT_STREQ(node->GetMember(255)->name, "m255");
  EXPECT_EQ(node->LookUpMember("m255"), &node->fields[255]);
  // One Ref and one Unref take the count to zero, so the node is destroyed.
  node->Ref();
  node->Unref();
}

TEST_F(NodeTest, EventNamesReachTheirMemberEitherWay) {
  PartitionProbe* node = new PartitionProbe;
  node->Ref();
  KsSFInt value;
  value.Set(7);
  // The set_ prefix and the _changed suffix both resolve to member x.
  EXPECT_EQ(node->AcceptEvent("set_x", &value, nullptr), 0);
  EXPECT_EQ(node->x.Get(), 7);
  value.Set(9);
  EXPECT_EQ(node->AcceptEvent("x_changed", &value, nullptr), 0);
  EXPECT_EQ(node->x.Get(), 9);
  // "x" is exposed and an event-in: the copy and the special event both run.
  EXPECT_EQ(node->specialEvents, (std::vector<std::string>{"x", "x"}));
  // poke has no stored member, so the event runs only the special event.
  EXPECT_EQ(node->AcceptEvent("set_poke", &value, nullptr), 0);
  EXPECT_EQ(node->specialEvents.back(), "poke");
  node->Unref();
}

TEST_F(NodeTest, EventThatNobodyTakesIsReported) {
  PartitionProbe* node = new PartitionProbe;
  node->Ref();
  KsSFFloat value;
  value.Set(2.0f);
  kstest::DiagnosticsCapture capture;
  // "f" is a plain field: events do not store into it.
  EXPECT_EQ(node->AcceptEvent("set_f", &value, nullptr), 1);
  std::string err = capture.Take();
  EXPECT_EQ(err,
            "KsNode::AcceptEvent()\nNode has no event.\n  Tag received   : set_f\n"
            "  Field Received : KsSFFloat\n  Accepter       : KsProbe\n");
  // The refused event leaves f at its initial 0.5.
  EXPECT_EQ(node->f.Get(), 0.5f);
  KsSFFloat wrong;
  // A KsSFFloat can't be copied into the integer member x, so the event fails.
  EXPECT_EQ(node->AcceptEvent("x", &wrong, nullptr), 1);  // type mismatch fails the copy
  node->Unref();
}

TEST_F(NodeTest, UnrefDestroysOnceAndNoDeleteKeeps) {
  PartitionProbe* node = new PartitionProbe;
  node->Ref();
  EXPECT_EQ(node->GetRefCount(), 1);
  node->Unref();
  // Dropping to zero destroys the node once and runs its release hook once.
  EXPECT_EQ(PartitionProbe::ReleaseHooks(), 1);
  EXPECT_EQ(KsNode::GetDestroyedCount(), 1);

  // With no-delete on, the count reaches 0 but the node survives. It is switched back off so that
  // kept can still be destroyed below.
  KsNode::SetNoDelete(1);
  PartitionProbe* kept = new PartitionProbe;
  kept->Ref();
  kept->Unref();
  EXPECT_EQ(kept->GetRefCount(), 0);
  EXPECT_EQ(KsNode::GetDestroyedCount(), 1);
  KsNode::SetNoDelete(0);

  // Counting off: Ref and Unref change nothing, but count 0 still destroys.
  KsNode::DisableRefCount();
  kept->Ref();
  EXPECT_EQ(kept->GetRefCount(), 0);
  // The static Unref destroys kept, whose count is already 0, even though counting is off.
  KsNode::Unref(kept);
  KsNode::EnableRefCount();
  EXPECT_EQ(KsNode::GetDestroyedCount(), 2);
  // A null node is accepted and changes no count.
  KsNode::Unref(nullptr);
}

TEST_F(NodeTest, DestructionReleasesMemberNodesWhileFieldsLive) {
  PartitionProbe* parent = new PartitionProbe;
  PartitionProbe* a = new PartitionProbe;
  PartitionProbe* b = new PartitionProbe;
  parent->Ref();
  parent->child.Set(a);
  parent->AddChild(b);
  parent->AddChild(a);
  // a is held twice, by the child field and by the children list. Destroying parent releases both
  // holds, so all three nodes go.
  EXPECT_EQ(a->GetRefCount(), 2);
  EXPECT_EQ(b->GetRefCount(), 1);
  parent->Unref();
  EXPECT_EQ(KsNode::GetConstructedCount(), 3);
  EXPECT_EQ(KsNode::GetDestroyedCount(), 3);
  EXPECT_EQ(PartitionProbe::ReleaseHooks(), 3);
}

TEST_F(NodeTest, DefineNameOf255IsKept256Refused) {
  PartitionProbe* node = new PartitionProbe;
  node->Ref();
  // The define name is limited to 255 characters. A 256-character name is refused with a report,
  // and the earlier name is kept.
  std::string ok(255, 'a'), tooLong(256, 'b');
  EXPECT_EQ(node->SetDefineName(ok.c_str()), 0);
  EXPECT_EQ(node->GetDefineName(), ok);
  kstest::DiagnosticsCapture capture;
  EXPECT_EQ(node->SetDefineName(tooLong.c_str()), 1);
  EXPECT_EQ(capture.Take(), "KsNode::SetDefineName\n  Name is too long.\n");
  EXPECT_EQ(node->GetDefineName(), ok);
  node->Unref();
}

TEST_F(NodeTest, LookUpIsExactAndReportsMisses) {
  PartitionProbe* node = new PartitionProbe;
  node->Ref();
  // Lookup matches the member name exactly; the event spelling set_x is not resolved and is
  // reported as a miss.
  EXPECT_EQ(node->LookUpMember("x"), &node->x);
  kstest::DiagnosticsCapture capture;
  EXPECT_EQ(node->LookUpMember("set_x"), nullptr);
  EXPECT_EQ(capture.Take(),
            "KsNode::LookUpMember()\n  Member not found.\n  Node Type      : KsProbe\n"
            "  Requested Tag : set_x\n");
  node->Unref();
}

// Records visited nodes and stops at a chosen one.
class Recorder : public KsNodeScanner {
 public:
  int Visit(KsNode* node) override {
    visited.push_back(node);
    // Returning 1 asks Scan to stop at once.
    return node == stopAt ? 1 : 0;
  }
  std::vector<KsNode*> visited;
  KsNode* stopAt = nullptr;
};

TEST_F(NodeTest, ScanWalksDepthFirstAndStopsCleanly) {
  PartitionProbe* root = new PartitionProbe;
  PartitionProbe* a = new PartitionProbe;
  PartitionProbe* b = new PartitionProbe;
  PartitionProbe* c = new PartitionProbe;
  root->Ref();
  root->child.Set(a);
  a->AddChild(c);
  root->AddChild(b);
  root->AddChild(a);  // shared: visited twice
  Recorder all;
  EXPECT_EQ(root->Scan(&all), 0);
  // The child field is walked before the children list, depth first; the shared a is visited again
  // with its child c. A depth of 0 afterwards means every push was matched by a pop.
  EXPECT_EQ(all.visited, (std::vector<KsNode*>{root, a, c, b, a, c}));
  EXPECT_EQ(all.GetDepth(), 0);

  Recorder stop;
  stop.stopAt = c;
  // The extra entry starts the depth at 1. After an early stop the depth is back at 1, so entries
  // pushed during the scan are popped on the way out.
  stop.Push(nullptr);
  EXPECT_EQ(root->Scan(&stop), 1);
  EXPECT_EQ(stop.visited, (std::vector<KsNode*>{root, a, c}));
  EXPECT_EQ(stop.GetDepth(), 1);
  root->Unref();
  // root, a, b and c are all destroyed.
  EXPECT_EQ(KsNode::GetDestroyedCount(), 4);
}

TEST_F(NodeTest, ScanOfACyclicGraphEnds) {
  PartitionProbe* a = new PartitionProbe;
  PartitionProbe* b = new PartitionProbe;
  a->Ref();
  a->AddChild(b);
  b->AddChild(a);
  Recorder rec;
  EXPECT_EQ(a->Scan(&rec), 0);
  // a is not revisited through b, so the scan of the cycle ends.
  EXPECT_EQ(rec.visited, (std::vector<KsNode*>{a, b}));
  EXPECT_EQ(rec.GetDepth(), 0);
  b->children.Set(0, nullptr);  // break the cycle so that both go
  a->Unref();
  EXPECT_EQ(KsNode::GetDestroyedCount(), 2);
}

TEST_F(NodeTest, RealizeMemberReadsBodyAndStopsAtUnknownTag) {
  KsPartition partition;
  PartitionProbe* node = new PartitionProbe;
  node->Ref();
  kstest::Parsed ok("{ x 3 f 1.5 }");
  KsWordNode cursor = KsMakeCursor(ok.root());
  // The braced body is read member by member, and the cursor ends past the closing brace.
  EXPECT_EQ(node->RealizeMember(&cursor, &partition), 0);
  EXPECT_EQ(node->x.Get(), 3);
  EXPECT_EQ(node->f.Get(), 1.5f);
  EXPECT_EQ(KsCursorWord(&cursor), nullptr);

  kstest::Parsed bad("{ x 4 bogus 1 f 2 } next");
  cursor = KsMakeCursor(bad.root());
  kstest::DiagnosticsCapture capture;
  // The unknown tag stops reading: x, set before it, becomes 4, while f keeps 1.5 because "f 2" is
  // never read. The cursor still moves past the whole body.
  EXPECT_EQ(node->RealizeMember(&cursor, &partition), 1);
  EXPECT_EQ(capture.Take(), "KsNode::RealizeMember\n  Unknown Tag bogus\n  Class = KsProbe\n");
  EXPECT_EQ(node->x.Get(), 4);
  EXPECT_EQ(node->f.Get(), 1.5f);
  ASSERT_NE(KsCursorWord(&cursor), nullptr);  // past the body all the same
  EXPECT_STREQ(KsCursorWord(&cursor)->text, "next");
  node->Unref();
}

TEST_F(NodeTest, RouteInsideABodyAlwaysMakesProgress) {
  KsPartition partition;
  PartitionProbe* node = new PartitionProbe;
  node->Ref();
  // Bodies with incomplete or doubled ROUTE words; each must leave the cursor past the body, or a
  // reader could loop.
  const char* bodies[] = {"{ ROUTE }", "{ ROUTE a }", "{ ROUTE a.b TO }", "{ x 1 ROUTE ROUTE x 2 }",
                          "{ ROUTE a.x TO b.x x 5 }"};
  for (const char* body : bodies) {
    kstest::Parsed parsed(body);
    KsWordNode cursor = KsMakeCursor(parsed.root());
    {
      kstest::DiagnosticsCapture quiet;
      node->RealizeMember(&cursor, &partition);
    }
    EXPECT_EQ(KsCursorWord(&cursor), nullptr) << body;
  }
  // x is 5 only if the words after the complete ROUTE in the last body were still read.
  EXPECT_EQ(node->x.Get(), 5);
  node->Unref();
}

TEST_F(NodeTest, DuplicateCopiesMembersButNotName) {
  PartitionProbe* node = new PartitionProbe;
  PartitionProbe* kid = new PartitionProbe;
  node->Ref();
  node->x.Set(11);
  node->child.Set(kid);
  node->SetDefineName("N");
  // Duplicate copies the member values and shares the child pointer, so kid's count rises to 2.
  // The define name is not copied.
  KsNode* copy = node->Duplicate();
  ASSERT_NE(copy, nullptr);
  copy->Ref();
  EXPECT_EQ(static_cast<PartitionProbe*>(copy)->x.Get(), 11);
  EXPECT_EQ(static_cast<PartitionProbe*>(copy)->child.Get(), kid);
  EXPECT_STREQ(copy->GetDefineName(), "");
  EXPECT_EQ(kid->GetRefCount(), 2);

  KsDuplicatorList list;
  node->CollectNodes(&list);
  copy->CollectNodes(&list);
  // Collecting from both trees lists node, copy and kid once each; kid's use count of 2 records
  // that both trees reach it.
  ASSERT_EQ(list.GetCount(), 3);
  EXPECT_EQ(list.Find(kid)->useCount, 2);
  copy->Unref();
  node->Unref();
  // node, copy and kid are destroyed once their holders let go.
  EXPECT_EQ(KsNode::GetDestroyedCount(), 3);
}

TEST_F(NodeTest, BaseOperationsReport) {
  PartitionProbe* node = new PartitionProbe;
  node->Ref();
  kstest::DiagnosticsCapture capture;
  // The base NewInstance returns null and the base special event returns 1, each with a report.
  EXPECT_EQ(node->KsNode::NewInstance(), nullptr);
  EXPECT_EQ(node->KsNode::ExecSpecialEvent("a", nullptr, nullptr), 1);
  // Seven calls produce only five warnings, because repeated reports draw on a limited number of
  // turns (see the test below).
  for (int i = 0; i < 7; ++i) EXPECT_EQ(node->ExecTraverse(nullptr), 0);
  std::string err = capture.Take();
  EXPECT_TRUE(Contains(err,
                       "KsNode::NewInstance is called.\n  This function must not be called.\n"
                       "  Owner = KsProbe\n"));
  EXPECT_TRUE(Contains(err,
                       "KsNode::ExecSpecialEvent()\n  Special Event is not defined.\n"
                       "  Owner Type = KsProbe\n"));
  size_t warnings = 0;
  for (size_t p = err.find("KsNode::ExecTraverse is called"); p != std::string::npos;
       p = err.find("KsNode::ExecTraverse is called", p + 1))
    ++warnings;
  EXPECT_EQ(warnings, 5u);
  EXPECT_EQ(node->IsPointingSensor(), KS_FALSE);
  EXPECT_EQ(node->GetBoundingBox(nullptr, nullptr), 1);
  kstest::TextStream out;
  node->WriteTypeName(&out);
  // The type name is written without its Ks prefix, followed by a newline.
  EXPECT_EQ(out.out, "Probe\n");
  node->Unref();
}

// Reports a file can repeat every frame take their turns where every
// message's are counted: a turn taken there counts against them, and the
// reset that used to restore their own count restores them.
TEST_F(NodeTest, RepeatedReportsTakeTheirTurnsWithEveryMessage) {
  // Each case pairs a repeated-report kind with an action that posts it and the exact text of one
  // report.
  struct Case {
    KsRepeatedMessage kind;
    void (*say)(KsNode*);
    std::string text;
  };
  const Case cases[] = {
      {kKsSayBaseTraverse, [](KsNode* n) { n->ExecTraverse(nullptr); },
       "Warning!!  KsNode::ExecTraverse is called.\n   Owner = KsProbe\n"},
      {kKsSayHolderRefused, [](KsNode* n) { KsReportHolderRefused(n, "children"); },
       "KsProbe::children\n  A node holding this one cannot be its child; not added.\n"},
  };
  PartitionProbe* node = new PartitionProbe;
  node->Ref();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Resetting the diagnostics restores the full turn count for every kind.
    KsResetDiagnostics();
    {
      kstest::DiagnosticsCapture capture;
      // One turn is taken by hand. Of the limit + 2 posts that follow, only limit - 1 appear, so
      // the manual turn came out of the same budget.
      EXPECT_TRUE(KsTakeRepeatedTurn(c.kind));
      for (int i = 0; i < kKsRepeatedMessageLimit + 2; ++i) c.say(node);
      std::string said;
      for (int i = 1; i < kKsRepeatedMessageLimit; ++i) said += c.text;
      EXPECT_EQ(capture.Text(), said);
      // Each report arrives as one whole message, not split into parts.
      EXPECT_EQ(capture.Messages(), kKsRepeatedMessageLimit - 1);  // each posted whole
    }
    // Neither the node's nor the checks' reset gives turns back: the
    // process's count is the home's alone.
    KsNode::ResetGlobals();
    KsResetContainmentChecks();
    // No turn is left after both resets, so neither restored the count.
    EXPECT_FALSE(KsTakeRepeatedTurn(c.kind));
    KsResetDiagnostics();
    kstest::DiagnosticsCapture again;
    // After KsResetDiagnostics the same report appears again in full.
    c.say(node);
    EXPECT_EQ(again.Text(), c.text);
  }
  node->Unref();
}

TEST_F(NodeTest, TypedAccessorsCheckTheClass) {
  PartitionProbe* node = new PartitionProbe;
  node->Ref();
  // A null node gives null with no report; a probe, which isn't a Coordinate node, gives null with
  // a report naming its class.
  EXPECT_EQ(KsNode::GetCoord(nullptr, 0), nullptr);
  kstest::DiagnosticsCapture capture;
  EXPECT_EQ(KsNode::GetCoord(node, 0), nullptr);
  EXPECT_EQ(capture.Take(),
            "KsNode::GetCoord()\n  Source node is not a Coordinate node.\n  KsProbe is given.\n");
  // The colour accessor likewise refuses a node of the wrong class.
  EXPECT_EQ(KsNode::GetMFColor(node), nullptr);
  EXPECT_EQ(capture.Take(), "KsNode::GetMFColor()\n  Node must be KsColor.\n");
  node->Unref();
}

}  // namespace
