// A PixelTexture whose image cannot be read loses the image, as a bad
// value does, and keeps the node and the fields after it.
#include <gtest/gtest.h>

#include <string>

#include "scenegraph/core/object/node_factory.h"
#include "scenegraph/core/partition/partition.h"
#include "scenegraph/core/scene_test_util.h"
#include "scenegraph/nodes/appearance/shape_nodes.h"
#include "scenegraph/nodes/node_library.h"

using kstest::Contains;

namespace {

// Each test reads with a factory that holds only the node library's classes: node globals and the
// factory are reset first, and TearDown empties the factory again.
class PixelTextureReadTest : public testing::Test {
 protected:
  void SetUp() override {
    KsNode::ResetGlobals();
    KsResetNodeFactory();
    KsRegisterNodeLibrary();
  }
  void TearDown() override { KsResetNodeFactory(); }
};

TEST_F(PixelTextureReadTest, ARefusedImageLeavesTheRestOfTheNode) {
  // image is the text after the image keyword: width, height, components, then pixels. told is
  // what the read must report. For 32768 x 16384, 536,870,912 pixels at 4 bytes each make
  // 2,147,483,648, one past the largest signed 32-bit value.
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
  for (const Case& c : cases) {
    KsPartition scene;
    // repeatS and repeatT are set to FALSE against the VRML default TRUE. Together with the Group
    // after the node, they show whether reading goes on past the refused image.
    const std::string text = std::string("#VRML V2.0 utf8\nDEF T PixelTexture { image ") + c.image +
                             "\nrepeatS FALSE repeatT FALSE }\nGroup { }\n";
    const std::string err = kstest::Realize(scene, text);
    EXPECT_TRUE(Contains(err, c.told)) << c.image << "\n" << err;
    EXPECT_FALSE(Contains(err, "Unknown Tag")) << c.image << "\n" << err;
    ASSERT_EQ(scene.GetNodeCount(), 2) << c.image;
    auto* texture = static_cast<KsPixelTexture*>(scene.FindLabel("T"));
    ASSERT_NE(texture, nullptr) << c.image;
    // The refused image is left empty, with width 0 and no pixel data.
    EXPECT_EQ(texture->image.Get().GetWidth(), 0) << c.image;
    EXPECT_EQ(texture->image.Get().GetPixels(), nullptr) << c.image;
    EXPECT_EQ(texture->repeatS.Get(), KS_FALSE) << c.image;
    EXPECT_EQ(texture->repeatT.Get(), KS_FALSE) << c.image;
  }
}

}  // namespace
