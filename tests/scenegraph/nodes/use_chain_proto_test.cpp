// A PROTO body whose text is four levels deep but whose nodes form a chain
// of Groups through USE, as long as the file allows: every walk a world
// meets (read, copy into the instance, box, frames, writing, freeing) takes
// no stack that grows with the chain, in either build (the 32-bit one has
// an 8 MB stack). PROTO instances nested in one another through IS count as
// levels of the walks that enter them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenegraph/core/diagnostics_capture.h"
#include "scenegraph/core/fields/mf_fields.h"
#include "scenegraph/core/fields/sf_fields.h"
#include "scenegraph/core/math/vec.h"
#include "scenegraph/core/memory/walk_stack.h"
#include "scenegraph/core/object/node_scanner.h"
#include "scenegraph/core/partition/partition.h"
#include "scenegraph/core/protos/custom_node.h"
#include "scenegraph/nodes/render_test_util.h"

namespace {

// PROTO Chain [ ] { Collision { proxy Group { children [ DEF L0 Shape {..}
// DEF L1 Group { children USE L0 } ... ] } children [ USE L<n-1> ... ] } }
// and one instance: the Collision's children name the top of the chain
// first, so a walk that follows members in order goes n levels down.
std::string UseChainProtoWorld(int length) {
  std::string text = "#VRML V2.0 utf8\nPROTO Chain [ ] {\nCollision {\nproxy Group { children [\n";
  text += "DEF L0 Shape { geometry Box { } }\n";
  for (int i = 1; i < length; ++i)
    text +=
        "DEF L" + std::to_string(i) + " Group { children USE L" + std::to_string(i - 1) + " }\n";
  text += "] }\nchildren [ USE L" + std::to_string(length - 1) +
          " Shape { geometry Box { size 4 4 4 } } ]\n}\n}\nChain { }\n";
  return text;
}

// PROTO P1 [ field MFNode n [ ] ] { Group { children IS n } }, and P2 to
// P<nesting>, each declaring the one before in its body and handing n on to
// an instance of it: an instance of the last holds its n `nesting`
// instances deep, with no node between them. A chain of `length` such
// instances through USE, a Shape at its foot, kept by a Switch that shows
// none of them, and a Group holding the chain's top.
std::string NestedInstanceChain(int nesting, int length) {
  std::string decl = "PROTO P1 [ field MFNode n [ ] ] { Group { children IS n } }\n";
  for (int k = 2; k <= nesting; ++k)
    decl = "PROTO P" + std::to_string(k) + " [ field MFNode n [ ] ] {\n" + decl + "P" +
           std::to_string(k - 1) + " { n IS n }\n}\n";
  const std::string top = " P" + std::to_string(nesting);
  std::string text = "#VRML V2.0 utf8\n" + decl + "Switch { choice [\n";
  text += "DEF A0" + top + " { n Shape { geometry Box { } } }\n";
  for (int i = 1; i < length; ++i)
    text += "DEF A" + std::to_string(i) + top + " { n USE A" + std::to_string(i - 1) + " }\n";
  return text + "] }\nGroup { children USE A" + std::to_string(length - 1) + " }\n";
}

// The deepest path a scan visits a node at.
class DeepestScan : public KsNodeScanner {
 public:
  int Visit(KsNode*) override {
    if (GetDepth() > deepest) deepest = GetDepth();
    return 0;
  }
  int deepest = 0;
};

class UseChainProtoTest : public kstest::RenderTest {};

TEST_F(UseChainProtoTest, AChainOfAHundredThousandGoesThroughEveryWalk) {
  const int length = 100000;
  const std::string read = Read(UseChainProtoWorld(length));
  EXPECT_EQ(read, "");
  ASSERT_EQ(scene->GetNodeCount(), 1);
  // The declaration and the instance's copy: the chain, its Shape and Box,
  // the Collision, the proxy Group and the big Shape and its Box, twice,
  // and the instance itself.
  EXPECT_EQ(KsNode::GetConstructedCount(), 2 * (length + 5) + 1);

  // Every level of the copy is in the copy, shared as in the declaration.
  KsPartition* copy = static_cast<KsCustomNode*>(scene->GetNode(0))->GetPrivateCopy();
  ASSERT_NE(copy, nullptr);
  KsNode* collision = copy->GetNode(0);
  KsNode* proxy = static_cast<KsSFNode*>(collision->LookUpMember("proxy"))->Get();
  KsMFNode* chain = proxy->GetChildren();
  ASSERT_EQ(chain->GetCount(), length);
  EXPECT_EQ(collision->GetChildren()->GetElements()[0], chain->GetElements()[length - 1]);
  for (int i = 1; i < length; ++i) {
    KsMFNode* below = chain->GetElements()[i]->GetChildren();
    ASSERT_EQ(below->GetElements()[0], chain->GetElements()[i - 1]) << i;
    ASSERT_EQ(chain->GetElements()[i]->GetRefCount(), 2) << i;
  }

  // Every walk as deep as the bound, on the stack sized for it.
  KsOnWalkStack([&] {
    // The box: the big Shape's, the chain cut where a query stops.
    KsVec3f lo, hi;
    kstest::DiagnosticsCapture capture;
    EXPECT_EQ(scene->GetBoundingBox(&lo, &hi), 0);
    EXPECT_TRUE(kstest::Contains(capture.Take(), "nests deeper than"));
    EXPECT_EQ(hi.x, 2.0f);

    // A frame: the big Box is drawn, the chain as deep as a frame goes.
    KsStartTraversalFrame();
    Draw();
    EXPECT_EQ(KsTraversalShapeVisits(), 1);
    EXPECT_FALSE(kstest::Recorded().empty());
    // The time pass walks the whole scene, instances included.
    EXPECT_EQ(scene->SetTime(), 0);

    // Written text would nest as deep as the chain, deeper than a reader
    // takes: the writing is refused, once.
    kstest::TextStream out;
    capture.Take();  // only what follows is checked
    EXPECT_EQ(scene->WriteHeader(&out), 1);
    EXPECT_EQ(capture.Take(), "KsNode::Write()\n  Nesting too deep.\n");
  });

  // Freeing: TearDown counts every node destroyed.
}

}  // namespace

TEST_F(UseChainProtoTest, InstancesNestedInOneAnotherCountAsLevelsOfEveryWalk) {
  struct Case {
    int nesting, length;
  } cases[] = {
      {30, 100},  // 3,100 levels from the Group to the Shape, 100 of them Groups
      {1, 2100},  // as many Groups as instances: both bounds met at once
  };
  for (const Case& c : cases)
    KsOnWalkStack([&] {
      KsNode::ResetGlobals();
      EXPECT_EQ(Read(NestedInstanceChain(c.nesting, c.length)), "") << c.nesting;
      ASSERT_EQ(scene->GetNodeCount(), 2);
      // A read's allowance holds a few thousand instance copies, fewer
      // levels of instances than the depth bound: every walk takes them.
      ASSERT_LT(c.nesting * c.length, KS_MAX_INSTANCE_WALK_DEPTH);
      KsStartTraversalFrame();
      EXPECT_EQ(Draw(), "");
      EXPECT_EQ(KsTraversalShapeVisits(), 1) << c.nesting;

      // Routes can go on with the chain as deep as they like: a frame and a
      // scan into the instances stop at the bound's levels of instances,
      // and the Shape below is not drawn.
      std::vector<KsNode*> links;
      links.push_back(scene->FindLabel(("A" + std::to_string(c.length - 1)).c_str()));
      const std::string type = "P" + std::to_string(c.nesting);
      while (c.nesting * static_cast<int>(links.size() + c.length - 1) <=
             KS_MAX_INSTANCE_WALK_DEPTH) {
        links.push_back(scene->CreateNode(type.c_str()));
        ASSERT_NE(links.back(), nullptr);
      }
      // Joined from the top down, so that each join meets an empty link.
      KsMFNode* top = static_cast<KsMFNode*>(scene->GetNode(1)->GetChildren());
      top->Set(1, &links.back());
      for (size_t i = links.size() - 1; i > 0; --i)
        static_cast<KsMFNode*>(links[i]->LookUpMember("n"))->Set(1, &links[i - 1]);
      KsStartTraversalFrame();
      EXPECT_EQ(Draw(), "");
      EXPECT_EQ(KsTraversalShapeVisits(), 0) << c.nesting;
      // (From the Group: through the Switch first, the scan would find the
      // chain's foot entered often enough already.)
      DeepestScan scan;
      scan.SetEnterProto(0);
      EXPECT_EQ(scene->GetNode(1)->Scan(&scan), 0);
      // (A level of instances is a node and its field on the scan's path.)
      EXPECT_LE(scan.deepest, 2 * KS_MAX_INSTANCE_WALK_DEPTH + c.length) << c.nesting;
      EXPECT_GT(scan.deepest, KS_MAX_INSTANCE_WALK_DEPTH - 2 * c.nesting) << c.nesting;

      // From just fewer levels of instances than a walk enters, the Shape is
      // drawn and found: the deepest walks the stack takes.
      const size_t under = (KS_MAX_INSTANCE_WALK_DEPTH - 10) / c.nesting - c.length;
      top->Set(1, &links[under]);
      KsStartTraversalFrame();
      EXPECT_EQ(Draw(), "");
      EXPECT_EQ(KsTraversalShapeVisits(), 1) << c.nesting;
      KsNodeFinder shapes;
      shapes.SetTargetName("KsShape");
      shapes.SetEnterProto(0);
      EXPECT_EQ(scene->GetNode(1)->Scan(&shapes), 0);
      EXPECT_EQ(shapes.GetCount(), 1) << c.nesting;
      delete scene;
      scene = nullptr;
      EXPECT_EQ(KsNode::GetDestroyedCount(), KsNode::GetConstructedCount()) << c.nesting;
    });
}
