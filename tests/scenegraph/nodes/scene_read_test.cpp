/*
 * Reads scene files into partitions and checks the node graphs they produce: one file using every
 * data-node keyword, the sample worlds, a shared good/bad corpus and randomly mutated text. Reads
 * that report diagnostics go through ReadQuietly, which collects them instead of letting them
 * print. Most checks then walk the roots with Census to count distinct nodes and visits per class.
 * Leaks are found by comparing the constructed and destroyed node counters after the partition is
 * deleted, so those counters are reset before each scene whose balance is checked.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "scenegraph/core/diagnostics_capture.h"
#include "scenegraph/core/object/node_factory.h"
#include "scenegraph/core/object/node_scanner.h"
#include "scenegraph/core/partition/partition.h"
#include "scenegraph/core/scene_test_util.h"
#include "scenegraph/nodes/grouping/grouping_nodes.h"
#include "scenegraph/nodes/data_only/info_nodes.h"
#include "scenegraph/nodes/node_library.h"
#include "scenegraph/nodes/geometry/property_nodes.h"
#include "scenegraph/nodes/appearance/shape_nodes.h"
#include "scenegraph/nodes/node_library_state.h"
#include "support/test_seed.h"

using kstest::Contains;

namespace {

// LV_SOURCE_DIR is a string literal, so the path is joined at compile time.
const std::string kNodesData = LV_SOURCE_DIR "/tests/scenegraph/nodes/data/";
// The parse corpus lies outside this source tree and is split into good and bad subdirectories.
const std::string kCorpus = LV_SOURCE_DIR "/../shared/corpus/parse-suite/";

class SceneReadTest : public testing::Test {
 protected:
  // Resetting before registering means each test starts with only the registrations made here.
  // TearDown resets again so nothing carries into the next test.
  void SetUp() override {
    kstest::ResetNodeLibraryState();
    KsRegisterNodeLibrary();
  }
  void TearDown() override { kstest::ResetNodeLibraryState(); }
};

// Every distinct node reachable from the roots, and the number of visits.
class Census : public KsNodeScanner {
 public:
  // The set ignores repeats while the map counts every visit, so a node reached along two paths
  // counts once in distinct and twice under its class name.
  int Visit(KsNode* node) override {
    distinct.insert(node);
    ++byClass[node->GetClassName()];
    return 0;
  }
  std::set<KsNode*> distinct;
  std::map<std::string, int> byClass;
};

// Scans from every root in order and returns both tallies by value.
Census Count(KsPartition& p) {
  Census c;
  for (int i = 0; i < p.GetNodeCount(); ++i) p.GetNode(i)->Scan(&c);
  return c;
}

// Everything reported during the read is gathered by the capture object and returned as one
// string, so the read's status comes back through *result.
std::string ReadQuietly(KsPartition& p, const std::string& path, int* result) {
  kstest::DiagnosticsCapture capture;
  *result = p.ReadFile(path.c_str());
  return capture.Take();
}

TEST_F(SceneReadTest, TeamSceneWithEveryDataNodeKeyword) {
  // The partition is on the heap so its deletion can be checked against the destroyed counter at
  // the end.
  KsPartition* p = new KsPartition;
  int result = -1;
  std::string err = ReadQuietly(*p, kNodesData + "all_data_nodes.wrl", &result);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(err, "");
  ASSERT_EQ(p->GetNodeCount(), 8);
  const char* rootClasses[] = {"KsWorldInfo", "KsDirectionalLight", "KsPointLight", "KsSpotLight",
                               "KsSound",     "KsScript",           "KsTransform",  "KsShape"};
  for (int i = 0; i < 8; ++i) EXPECT_STREQ(p->GetNode(i)->GetClassName(), rootClasses[i]);

  Census census = Count(*p);
  // 40 distinct nodes together with 40 constructed means every node the reader built is reachable
  // from some root.
  EXPECT_EQ(census.distinct.size(), 40u);
  EXPECT_EQ(KsNode::GetConstructedCount(), 40);
  EXPECT_EQ(census.byClass.size(), 27u);  // every class of the library

  KsTransform* root = static_cast<KsTransform*>(p->FindLabel("Root"));
  ASSERT_EQ(root, p->GetNode(6));
  EXPECT_EQ(root->translation.Get().y, 2.0f);
  EXPECT_EQ(root->children.GetCount(), 7);
  KsShape* thing = static_cast<KsShape*>(p->FindLabel("Thing"));
  ASSERT_NE(thing, nullptr);
  // Four references on Thing show that its uses share the one node.
  EXPECT_EQ(thing->GetRefCount(), 4);
  KsVec3f lo, hi;
  ASSERT_EQ(root->GetBoundingBox(&lo, &hi), 0);
  EXPECT_EQ(lo.x, 1.0f);
  EXPECT_EQ(hi.z, 5.0f);  // 3 + 2 * 1
  KsNode* material = static_cast<KsAppearance*>(thing->appearance.Get())->material.Get();
  EXPECT_EQ(static_cast<KsMaterial*>(material)->transparency.Get(), 0.25f);
  // The seventh child of Root is the Switch, and its chosen node must be that same Thing object.
  KsSwitch* sw = static_cast<KsSwitch*>(root->children.GetElements()[6]);
  EXPECT_EQ(sw->GetChosen(), thing);
  KsSound* sound = static_cast<KsSound*>(p->GetNode(4));
  // The source field must hold the very node labelled Clip.
  EXPECT_EQ(sound->source.Get(), p->FindLabel("Clip"));
  EXPECT_EQ(sound->maxBack.Get(), 20.0f);

  KsGroup* props = static_cast<KsGroup*>(p->FindLabel("Props"));
  ASSERT_EQ(props->children.GetCount(), 6);
  KsNode* rgb = props->children.GetElements()[2];
  // GetMFColor reaches the colour list of the third child of Props, which holds two colours.
  EXPECT_EQ(KsNode::GetMFColor(rgb)->GetCount(), 2);
  EXPECT_STREQ(static_cast<KsFontStyle*>(props->children.GetElements()[5])->family.Get(), "SANS");

  delete p;
  // Deleting the partition must release all 40 nodes.
  EXPECT_EQ(KsNode::GetDestroyedCount(), 40);
}

// A PixelTexture whose image cannot be read loses the image, as a bad
// value does, and keeps the node and the fields after it.
TEST_F(SceneReadTest, ARefusedPixelTextureImageLeavesTheRestOfTheNode) {
  // Each image value follows the VRML order of width, height, components, then pixels, and is
  // paired with text the diagnostics must contain.
  struct Case {
    const char* image;
    const char* told;
  } cases[] = {
      {"-2 2 1 0 0 0 0", "Illegal Image Size -2 x 2"},
      {"2 -2 3 0xFF0000 0x00FF00 0 0", "Illegal Image Size 2 x -2"},
      {"-1 -1 1", "Illegal Image Size -1 x -1"},
      {"99999999999 1 1 7", "Illegal Image Size 99999999999 x 1"},
      {"65536 65536 4 1 2 3", "Image Too Large 65536 x 65536"},
      // Fits in 32 bits as a pixel count, not as bytes of 4 per pixel.
      {"32768 16384 4 1", "Image Too Large 32768 x 16384"},
      {"-2 2 9 1 2 3 4", "Illegal Image Size -2 x 2"},
      {"1 1 2 0x12345", "Illegal Pixel 0x12345"},
  };
  // 65536 x 65536 is 2^32 pixels, too many for a 32-bit count. 32768 x 16384 is only 2^29 pixels,
  // but at 4 bytes each it is 2^31 bytes. In "1 1 2 0x12345", two components give a pixel 16 bits,
  // and 0x12345 needs 17. A size error is reported before the bad component count 9.
  for (const Case& c : cases) {
    KsPartition scene;
    // The refused image is followed by two fields and a second root. If the reader dropped the
    // rest of the node or the file, a root would go missing or the repeat fields would keep their
    // defaults.
    const std::string text = std::string("#VRML V2.0 utf8\nDEF T PixelTexture { image ") + c.image +
                             "\nrepeatS FALSE repeatT FALSE }\nGroup { }\n";
    const std::string err = kstest::Realize(scene, text);
    EXPECT_TRUE(Contains(err, c.told)) << c.image << "\n" << err;
    // Whatever follows the refused image must not be misread as an unknown field name.
    EXPECT_FALSE(Contains(err, "Unknown Tag")) << c.image << "\n" << err;
    ASSERT_EQ(scene.GetNodeCount(), 2) << c.image;
    auto* texture = static_cast<KsPixelTexture*>(scene.FindLabel("T"));
    ASSERT_NE(texture, nullptr) << c.image;
    // Width 0 and null pixels mean the image was left empty.
    EXPECT_EQ(texture->image.Get().GetWidth(), 0) << c.image;
    EXPECT_EQ(texture->image.Get().GetPixels(), nullptr) << c.image;
    EXPECT_EQ(texture->repeatS.Get(), KS_FALSE) << c.image;
    EXPECT_EQ(texture->repeatT.Get(), KS_FALSE) << c.image;
  }
}

TEST_F(SceneReadTest, SampleWorldsRead) {
  std::error_code ec;
  int files = 0;
  // With an error_code, a missing directory ends the loop instead of throwing, and the file count
  // check after the loop then fails.
  for (const auto& entry : std::filesystem::directory_iterator(LV_SOURCE_DIR "/examples", ec)) {
    if (entry.path().extension() != ".wrl") continue;
    ++files;
    // The counters are reset so the balance checked after the delete covers only this file's
    // scene.
    KsNode::ResetGlobals();
    KsPartition* p = new KsPartition;
    int result = -1;
    ReadQuietly(*p, entry.path().string(), &result);
    EXPECT_EQ(result, 0) << entry.path();
    EXPECT_GT(p->GetNodeCount(), 0) << entry.path();
    delete p;
    EXPECT_EQ(KsNode::GetConstructedCount(), KsNode::GetDestroyedCount()) << entry.path();
  }
  EXPECT_GT(files, 0);

  // The sample world: its transforms and materials read whatever node
  // types the library knows so far.
  KsPartition p;
  int result = -1;
  ReadQuietly(p, LV_SOURCE_DIR "/examples/sample.wrl", &result);
  EXPECT_EQ(result, 0);
  // The root transforms are collected in file order, and the first must be the one at x -3.
  std::vector<KsTransform*> transforms;
  for (int i = 0; i < p.GetNodeCount(); ++i)
    if (std::strcmp(p.GetNode(i)->GetClassName(), "KsTransform") == 0)
      transforms.push_back(static_cast<KsTransform*>(p.GetNode(i)));
  ASSERT_EQ(transforms.size(), 4u);
  KsTransform* left = transforms[0];
  EXPECT_EQ(left->translation.Get().x, -3.0f);
  // The left transform's first child is a Shape, and its material's diffuse red must be 0.9.
  KsShape* shape = static_cast<KsShape*>(left->children.GetElements()[0]);
  KsNode* mat = static_cast<KsAppearance*>(shape->appearance.Get())->material.Get();
  EXPECT_EQ(static_cast<KsMaterial*>(mat)->diffuseColor.Get().r, 0.9f);
}

TEST_F(SceneReadTest, EveryCorpusFileReadsAndReleasesItsScene) {
  // These are expected root counts for a few named files; any other file is checked only for
  // status 0 and balanced counters. The unrecognized-node file must yield zero roots and still
  // read with status 0.
  const std::map<std::string, int> roots = {
      {"good/minimal.wrl", 0},
      {"good/line-number.wrl", 1},
      {"good/route-referencing-current-node.wrl", 2},
      {"bad/unrecognized-node.wrl", 0},
  };
  int files = 0;
  for (const char* dir : {"good", "bad"}) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(kCorpus + dir, ec)) {
      ++files;
      KsNode::ResetGlobals();
      KsPartition* p = new KsPartition;
      int result = -1;
      ReadQuietly(*p, entry.path().string(), &result);
      // Files under bad must also read with status 0.
      EXPECT_EQ(result, 0) << entry.path();
      // The key is the subdirectory plus the file name, for example "good/minimal.wrl".
      auto it = roots.find(std::string(dir) + "/" + entry.path().filename().string());
      if (it != roots.end()) {
        EXPECT_EQ(p->GetNodeCount(), it->second) << entry.path();
      }
      // The tallies are discarded. Walking a possibly partial scene before releasing it is itself
      // the check.
      Count(*p);
      delete p;
      EXPECT_EQ(KsNode::GetConstructedCount(), KsNode::GetDestroyedCount()) << entry.path();
    }
  }
  // At least 20 files must be read, which catches a missing corpus whose iteration errors the
  // error_code silenced.
  EXPECT_GE(files, 20);
}

// Deterministic mutations of a real scene through the whole road from text
// to scene and back to nothing.
TEST_F(SceneReadTest, MutatedScenesNeverCrashOrLeak) {
  std::ifstream in(kNodesData + "all_data_nodes.wrl", std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string base = buffer.str();
  ASSERT_FALSE(base.empty());
  // Single characters used for the edits. sizeof counts the trailing NUL, so the index uses sizeof
  // pieces - 1.
  const char pieces[] = "{}[]\" \n#DEF USE NULL ROUTE IS,.0-9e";
  const uint32_t seed = lvtest::Seed(12345);
  const int rounds = lvtest::Count(400);
  // The seed and round count appear in every failure message, so a failing run can be repeated.
  SCOPED_TRACE(lvtest::SeedNote(seed, rounds));
  uint32_t state = seed;
  // A linear congruential generator with the classic C rand constants. Shifting off the low 8 bits
  // drops the bits with the shortest period.
  auto next = [&state]() {
    state = state * 1103515245u + 12345u;
    return state >> 8;
  };
  for (int round = 0; round < rounds; ++round) {
    std::string text = base;
    int edits = 1 + static_cast<int>(next() % 8);
    // The loop stops if erasures empty the text, because the next modulo by text.size() would
    // divide by zero.
    for (int e = 0; e < edits && !text.empty(); ++e) {
      size_t at = next() % text.size();
      // The four edit kinds are: replace one character, erase 1 to 16 characters, insert one
      // character, or insert a copy of up to 63 characters from a random place. erase and substr
      // both clamp at the end of the string.
      switch (next() % 4) {
        case 0: text[at] = pieces[next() % (sizeof pieces - 1)]; break;
        case 1: text.erase(at, 1 + next() % 16); break;
        case 2: text.insert(at, 1, pieces[next() % (sizeof pieces - 1)]); break;
        default: text.insert(at, text.substr(next() % text.size(), next() % 64)); break;
      }
    }
    KsNode::ResetGlobals();
    KsPartition* p = new KsPartition;
    // The status and diagnostics are ignored; only surviving the read, the walk and the delete
    // matters.
    kstest::Realize(*p, text);
    Count(*p);
    delete p;
    // ASSERT stops at the first leaking round and prints its mutated text.
    ASSERT_EQ(KsNode::GetConstructedCount(), KsNode::GetDestroyedCount()) << text;
  }
}

}  // namespace
