/*
 * Checks the tessellated solids Sphere, Cylinder, Cone and Box: how many polygons each records at
 * a tessellation level, their vertex and normal counts and positions, their bounding boxes, field
 * defaults, member order and duplication. It then paints whole pictures into the software screen
 * and inspects pixels of the 160 by 120 buffer along with its Intact check. DrawAt sets the level
 * before drawing because the recorded output depends on it. WorldPictureTest reads files from disk
 * and draws them from a fixed eye, including every file in the corpus.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "graphics/software/screen.h"
#include "graphics/state3d/state3d.h"
#include "scenegraph/core/diagnostics_capture.h"
#include "scenegraph/nodes/render_test_util.h"
#include "scenegraph/nodes/geometry/geometry_solids.h"

namespace {

using kstest::Primitive;
using kstest::Recorded;

class SolidsTest : public kstest::RenderTest {
 protected:
  // Draws the scene's first root alone at a tessellation level.
  const std::vector<Primitive>& DrawAt(int level) {
    // The level is global state, so it is set before Draw for this frame to use it. The returned
    // reference is to the shared record, which the next DrawAt clears.
    KsSetTessellation(level);
    Recorded().clear();
    Draw();
    return Recorded();
  }
};

float Length(const PwVec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

TEST_F(SolidsTest, SphereBandsAndSectorsPerLevel) {
  Read("Sphere { radius 2 }");
  // Level 1: both corners of each of its two polygons are poles' halves.
  const auto& one = DrawAt(1);
  ASSERT_EQ(one.size(), 2u);
  for (const Primitive& p : one) EXPECT_EQ(p.vertices.size(), 2u);
  EXPECT_EQ(kstest::SortedCount(), 0);

  for (int n : {2, 4, 7, 15}) {
    const auto& prims = DrawAt(n);
    // n bands of 2n sectors each, so 32 polygons at n = 4.
    ASSERT_EQ(prims.size(), static_cast<size_t>(2 * n * n)) << n;
    int triangles = 0, quads = 0;
    for (size_t i = 0; i < prims.size(); ++i) {
      const Primitive& p = prims[i];
      // Polygons come band by band, 2n to a band, so i / (2n) is the band. The first and last
      // bands touch a pole and are triangles.
      const size_t band = i / (2 * n);
      const size_t expected = (band == 0 || band == static_cast<size_t>(n - 1)) ? 3u : 4u;
      ASSERT_EQ(p.vertices.size(), expected) << n << " " << i;
      ASSERT_EQ(p.normals.size(), p.vertices.size());
      (expected == 3 ? triangles : quads) += 1;
      for (size_t k = 0; k < p.vertices.size(); ++k) {
        EXPECT_NEAR(Length(p.normals[k]), 1.0f, 1e-5f);
        // Each vertex is radius 2 times its unit normal, so every normal points straight out from
        // the centre.
        EXPECT_NEAR(p.vertices[k].x, 2 * p.normals[k].x, 1e-5f);
        EXPECT_NEAR(p.vertices[k].y, 2 * p.normals[k].y, 1e-5f);
        EXPECT_NEAR(p.vertices[k].z, 2 * p.normals[k].z, 1e-5f);
      }
    }
    // Two pole bands of 2n triangles give 4n triangles, and the n - 2 bands between give 2n(n - 2)
    // quads; at n = 4 that is 16 of each.
    EXPECT_EQ(triangles, 4 * n);
    EXPECT_EQ(quads, 2 * n * (n - 2));
  }
  // Level 4, first polygon: (b1, a0) = (45, -90), (45, -45), (0, -45).
  const auto& four = DrawAt(4);
  // At level 4 both bands and sectors step 45 degrees, and the first vertex is the south pole, y =
  // -radius.
  EXPECT_NEAR(four[0].vertices[0].y, -2.0f, 1e-5f);
  EXPECT_NEAR(four[0].vertices[1].y, -2.0f * std::sqrt(0.5f), 1e-4f);
  // At latitude -45 and longitude 0, x = 2 cos 45 = 2√0.5 and z = 0.
  EXPECT_NEAR(four[0].vertices[2].x, 2.0f * std::sqrt(0.5f), 1e-4f);
  EXPECT_NEAR(four[0].vertices[2].z, 0.0f, 1e-5f);
}

TEST_F(SolidsTest, CylinderCapsAndSides) {
  Read("Cylinder { radius 2 height 4 }");
  for (int n : {1, 4, 15}) {
    const auto& prims = DrawAt(n);
    // Top cap, then 2n side quads, then the bottom cap: 10 polygons at n = 4.
    ASSERT_EQ(prims.size(), static_cast<size_t>(2 * n + 2)) << n;
    const Primitive& top = prims.front();
    const Primitive& bottom = prims.back();
    ASSERT_EQ(top.vertices.size(), static_cast<size_t>(2 * n));
    ASSERT_EQ(bottom.vertices.size(), static_cast<size_t>(2 * n));
    // Caps carry one normal, so they are flat-shaded.
    ASSERT_EQ(top.normals.size(), 1u);
    EXPECT_FLOAT_EQ(top.normals[0].y, 1.0f);
    EXPECT_FLOAT_EQ(bottom.normals[0].y, -1.0f);
    EXPECT_FLOAT_EQ(top.vertices[0].y, 2.0f);
    EXPECT_FLOAT_EQ(bottom.vertices[0].y, -2.0f);
    EXPECT_NEAR(bottom.vertices[0].x, 2.0f, 1e-5f);  // from a full turn down
    for (size_t i = 1; i + 1 < prims.size(); ++i) {
      const Primitive& s = prims[i];
      ASSERT_EQ(s.vertices.size(), 4u);
      ASSERT_EQ(s.normals.size(), 2u);  // drawn one-sided
      EXPECT_FLOAT_EQ(s.normals[0].y, 0.0f);
      EXPECT_NEAR(Length(s.normals[0]), 1.0f, 1e-5f);
      // Each side vertex is radius 2 times its horizontal normal; vertex 0 is on the top rim (y =
      // 2) and vertex 1 is below it.
      EXPECT_NEAR(s.vertices[0].x, 2 * s.normals[0].x, 1e-5f);
      EXPECT_NEAR(s.vertices[0].z, 2 * s.normals[0].z, 1e-5f);
      EXPECT_FLOAT_EQ(s.vertices[0].y, 2.0f);
      EXPECT_FLOAT_EQ(s.vertices[1].y, -2.0f);
    }
  }
  Read("Cylinder { top FALSE }");
  const auto& noTop = DrawAt(4);
  // Without the top, 8 sides and the bottom remain, so the first polygon is a side quad.
  ASSERT_EQ(noTop.size(), 9u);
  EXPECT_EQ(noTop.front().vertices.size(), 4u);
  Read("Cylinder { side FALSE bottom FALSE }");
  // Only the top cap is left.
  EXPECT_EQ(DrawAt(4).size(), 1u);
}

TEST_F(SolidsTest, ConeSidesAndTwentyDegreeBottom) {
  Read("Cone { bottomRadius 1 height 2 }");
  for (int n : {1, 4, 15}) {
    const auto& prims = DrawAt(n);
    // 2n sides and one bottom polygon, with no top.
    ASSERT_EQ(prims.size(), static_cast<size_t>(2 * n + 1)) << n;
    const Primitive& bottom = prims.back();
    // The bottom steps 20 degrees whatever the level: 18 steps plus a closing vertex that repeats
    // the first.
    ASSERT_EQ(bottom.vertices.size(), 19u);
    ASSERT_EQ(bottom.normals.size(), 1u);
    EXPECT_FLOAT_EQ(bottom.normals[0].y, -1.0f);
    EXPECT_NEAR(bottom.vertices[0].x, bottom.vertices[18].x, 1e-5f);
    EXPECT_NEAR(bottom.vertices[0].z, bottom.vertices[18].z, 1e-5f);
    for (size_t i = 0; i + 1 < prims.size(); ++i) {
      const Primitive& s = prims[i];
      ASSERT_EQ(s.vertices.size(), 4u);
      ASSERT_EQ(s.normals.size(), 4u);  // smooth
      // Vertices 0 and 3 sit at the apex, y = height / 2 = 1, and vertex 1 is on the base rim at
      // -1.
      EXPECT_FLOAT_EQ(s.vertices[0].y, 1.0f);
      EXPECT_FLOAT_EQ(s.vertices[3].y, 1.0f);
      EXPECT_FLOAT_EQ(s.vertices[1].y, -1.0f);
      for (const PwVec3& nrm : s.normals) {
        EXPECT_NEAR(nrm.y, std::sqrt(0.5f), 1e-5f);
        EXPECT_NEAR(Length(nrm), 1.0f, 1e-5f);
      }
    }
  }
  Read("Cone { side FALSE }");
  EXPECT_EQ(DrawAt(4).size(), 1u);
}

TEST_F(SolidsTest, BoxFacesAndBoundingBoxes) {
  Read("Box { size 2 4 6 }");
  const auto& prims = DrawAt(9);  // not subdivided
  ASSERT_EQ(prims.size(), 6u);
  // Expected face order is -z, +z, +y, -y, -x, +x.
  const float normals[6][3] = {{0, 0, -1}, {0, 0, 1}, {0, 1, 0}, {0, -1, 0}, {-1, 0, 0}, {1, 0, 0}};
  for (int f = 0; f < 6; ++f) {
    ASSERT_EQ(prims[f].vertices.size(), 4u);
    ASSERT_EQ(prims[f].normals.size(), 1u);
    EXPECT_EQ(prims[f].normals[0].x, normals[f][0]);
    EXPECT_EQ(prims[f].normals[0].y, normals[f][1]);
    EXPECT_EQ(prims[f].normals[0].z, normals[f][2]);  // z given back negated
    for (const PwVec3& v : prims[f].vertices) {
      // Size 2 4 6 gives half-extents 1, 2, 3, so every corner lies at ±1, ±2, ±3.
      EXPECT_EQ(std::fabs(v.x), 1.0f);
      EXPECT_EQ(std::fabs(v.y), 2.0f);
      EXPECT_EQ(std::fabs(v.z), 3.0f);
    }
  }
  // The first face starts at the corner whose coordinates are all negative.
  EXPECT_EQ(prims[0].vertices[0].x, -1.0f);
  EXPECT_EQ(prims[0].vertices[0].y, -2.0f);
  EXPECT_EQ(prims[0].vertices[0].z, -3.0f);

  struct Case {
    const char* text;
    KsVec3f min, max;
  };
  // Cylinder and cone boxes span the radius in x and z and half the height in y, and a Shape
  // reports its geometry's box.
  const Case cases[] = {
      {"Box { size 2 4 6 }", {-1, -2, -3}, {1, 2, 3}},
      {"Box { }", {-1, -1, -1}, {1, 1, 1}},
      {"Sphere { radius 2.5 }", {-2.5f, -2.5f, -2.5f}, {2.5f, 2.5f, 2.5f}},
      {"Cylinder { radius 3 height 4 }", {-3, -2, -3}, {3, 2, 3}},
      {"Cone { bottomRadius 2 height 1 }", {-2, -0.5f, -2}, {2, 0.5f, 2}},
      {"Shape { geometry Cone { } }", {-1, -1, -1}, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    Read(c.text);
    ASSERT_EQ(scene->GetNodeCount(), 1) << c.text;
    KsVec3f lo, hi;
    // A return of 0 comes with lo and hi filled in.
    ASSERT_EQ(scene->GetNode(0)->GetBoundingBox(&lo, &hi), 0) << c.text;
    EXPECT_EQ(lo.x, c.min.x) << c.text;
    EXPECT_EQ(lo.y, c.min.y) << c.text;
    EXPECT_EQ(lo.z, c.min.z) << c.text;
    EXPECT_EQ(hi.x, c.max.x) << c.text;
    EXPECT_EQ(hi.y, c.max.y) << c.text;
    EXPECT_EQ(hi.z, c.max.z) << c.text;
  }
}

TEST_F(SolidsTest, DefaultsAndDuplication) {
  std::string err = Read(
      "Sphere { } Box { } Cylinder { } Cone { }"
      " Cylinder { bottom FALSE height 3 radius 0.5 side FALSE top FALSE }");
  EXPECT_EQ(err, "");
  ASSERT_EQ(scene->GetNodeCount(), 5);
  auto* sphere = static_cast<KsSphere*>(scene->GetNode(0));
  auto* box = static_cast<KsBox*>(scene->GetNode(1));
  auto* cyl = static_cast<KsCylinder*>(scene->GetNode(2));
  auto* cone = static_cast<KsCone*>(scene->GetNode(3));
  EXPECT_STREQ(sphere->GetClassName(), "KsSphere");
  EXPECT_EQ(sphere->radius.Get(), 1.0f);
  EXPECT_EQ(box->size.Get().y, 2.0f);
  EXPECT_EQ(cyl->bottom.Get(), KS_TRUE);
  EXPECT_EQ(cyl->height.Get(), 2.0f);
  EXPECT_EQ(cyl->radius.Get(), 1.0f);
  EXPECT_EQ(cyl->side.Get(), KS_TRUE);
  EXPECT_EQ(cyl->top.Get(), KS_TRUE);
  EXPECT_EQ(cone->bottomRadius.Get(), 1.0f);
  EXPECT_EQ(cone->height.Get(), 2.0f);
  EXPECT_EQ(cone->side.Get(), KS_TRUE);
  EXPECT_EQ(cone->bottom.Get(), KS_TRUE);
  const char* order[] = {"bottomRadius", "height", "side", "bottom"};
  ASSERT_EQ(cone->GetMemberCount(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_STREQ(cone->GetMember(i)->name, order[i]);
    EXPECT_EQ(cone->GetMember(i)->noEventIn, 1);  // fields, no events
  }

  // The checks below expect a node of the same class holding the same field values.
  KsNode* copy = scene->GetNode(4)->Duplicate();
  ASSERT_NE(copy, nullptr);
  auto* c = static_cast<KsCylinder*>(copy);
  EXPECT_STREQ(c->GetClassName(), "KsCylinder");
  EXPECT_EQ(c->bottom.Get(), KS_FALSE);
  EXPECT_EQ(c->height.Get(), 3.0f);
  EXPECT_EQ(c->radius.Get(), 0.5f);
  EXPECT_EQ(c->top.Get(), KS_FALSE);
  copy->Ref();
  copy->Unref();
}

// The picture: background, then the frame's sorted list far to near.
class SolidsPictureTest : public kstest::RenderTest {};

TEST_F(SolidsPictureTest, RedBoxInFrontOfTheEyeIsRedAndStaysInTheBuffer) {
  Read(
      "Transform { translation 0 0 -5 children Shape {"
      " appearance Appearance { material Material { diffuseColor 1 0 0 } }"
      " geometry Box { } } }");
  // Paint returns the background value, which lets the loop tell unpainted pixels apart.
  const unsigned int background = Paint();
  // Every pixel that is not background must equal this value for diffuseColor 1 0 0; other counts
  // any pixel that differs.
  const unsigned int red = surface.Value(PwColor{0, 255, 0});
  ASSERT_NE(red, background);
  int redPixels = 0, other = 0;
  // Over the 160 by 120 buffer, the box 2 units across at distance 5 covers the centre (80, 60)
  // but not the corners.
  for (int y = 0; y < 120; ++y) {
    for (int x = 0; x < 160; ++x) {
      const unsigned int v = surface.At(x, y);
      if (v == red)
        ++redPixels;
      else if (v != background)
        ++other;
    }
  }
  EXPECT_EQ(surface.At(80, 60), red);
  EXPECT_EQ(surface.At(2, 2), background);
  EXPECT_EQ(surface.At(157, 117), background);
  EXPECT_GT(redPixels, 400);
  EXPECT_EQ(other, 0);
  EXPECT_TRUE(surface.Intact());
}

TEST_F(SolidsPictureTest, LitSolidsAroundAndBehindTheEyeStayInTheBuffer) {
  // A lit sphere that fills the view, a cone behind the eye and a cylinder
  // that straddles the near plane: reds only, nothing outside the buffer.
  Read(
      "DirectionalLight { direction 0 0 -1 }"
      "Shape { appearance Appearance { material Material { diffuseColor 1 0 0 } }"
      " geometry Sphere { radius 0.9 } }"
      "Transform { translation 0 0 -3 children Shape { geometry Sphere { } } }"
      "Transform { translation 0 0 4 children Shape { geometry Cone { } } }"
      "Transform { translation 1 0 -0.5 children Shape { geometry Cylinder { height 10 } } }");
  KsSetTessellation(15);
  const unsigned int background = Paint();
  int lit = 0;
  for (int y = 0; y < 120; ++y) {
    for (int x = 0; x < 160; ++x) {
      const unsigned int v = surface.At(x, y);
      if (v == background) continue;
      ++lit;
      // Pixels are 5-5-5, with red in bits 10-14, green in 5-9 and blue in 0-4. Requiring g == b
      // and r ≥ g admits reds and greys but nothing with a green or blue cast.
      const unsigned int r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
      EXPECT_GT(r, 0u);
      EXPECT_GE(r, g);
      EXPECT_EQ(g, b);
    }
  }
  EXPECT_GT(lit, 1000);
  EXPECT_TRUE(surface.Intact());
}

}  // namespace

namespace {

class WorldPictureTest : public kstest::RenderTest {
 protected:
  // Reads a file and draws it from the sample's front view.
  unsigned int PaintFile(const std::string& path) {
    // The fixture's scene is replaced, so the file is drawn alone.
    delete scene;
    scene = new KsPartition;
    {
      // Diagnostics are captured only while reading, since files from the bad corpus produce them.
      kstest::DiagnosticsCapture quiet;
      scene->ReadFile(path.c_str());
    }
    PwSetLighting(0);
    PwScreenClear();
    // Sampled right after clearing, before anything is drawn.
    const unsigned int background = surface.At(0, 0);
    PwPose eye = {0.0f, 1.0f, -10.0f, 0, 0, 0};  // scene (0, 1, 10)
    PwSetEye(&eye);
    PwPickClear();
    Draw();
    // Sorted polygons queued by Draw are painted, far to near, only by this flush.
    PwFlushSorted();
    return background;
  }
};

TEST_F(WorldPictureTest, SampleWorldDrawsItsFourSolids) {
  const unsigned int background = PaintFile(LV_SOURCE_DIR "/examples/sample.wrl");
  // Box on the left, sphere in the middle, cone on the right, a disc below.
  // The strongest channel of a 5-5-5 pixel, '.' for the background.
  auto hue = [&](int x, int y) {
    const unsigned int v = surface.At(x, y);
    if (v == background) return '.';
    const unsigned int r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
    if (r > g && r > b) return 'r';
    // Any tie with red, and a tie between blue and green, reports 'g'.
    return b > g ? 'b' : 'g';
  };
  const PwProjection* p = PwGetProjection();
  // Scene depth 0 is 10 units from the eye, so screen x = cx + x * magx / 10; for example, sx(-3)
  // lands 0.3 magx left of centre. Screen y grows downward and is measured from the eye's height
  // of 1.
  auto sx = [&](float x) { return p->cx + static_cast<int>(x * p->magx / 10.0f); };
  auto sy = [&](float y) { return p->cy - static_cast<int>((y - 1.0f) * p->magy / 10.0f); };
  EXPECT_EQ(hue(sx(-3), sy(0.2f)), 'r');
  EXPECT_EQ(hue(sx(0), sy(0.2f)), 'g');
  EXPECT_EQ(hue(sx(3), sy(-0.5f)), 'b');
  EXPECT_EQ(hue(2, 2), '.');
  EXPECT_TRUE(surface.Intact());
}

TEST_F(WorldPictureTest, EveryCorpusFileDrawsInsideTheBuffer) {
  int files = 0;
  for (const char* dir : {"good", "bad"}) {
    // With an error_code, a missing directory yields no entries instead of throwing, and the file
    // count check below then fails.
    std::error_code ec;
    const std::string base = LV_SOURCE_DIR "/../shared/corpus/parse-suite/";
    for (const auto& entry : std::filesystem::directory_iterator(base + dir, ec)) {
      if (entry.path().extension() != ".wrl") continue;
      ++files;
      PaintFile(entry.path().string());
      EXPECT_TRUE(surface.Intact()) << entry.path();
      // After each file's draw, matrix element 3 must be 0 and no sensor may be current (-1).
      EXPECT_EQ(KsCurrentMatrix().Elements()[3], 0.0f) << entry.path();
      EXPECT_EQ(KsSensorTable::GetCurrent(), -1) << entry.path();
    }
  }
  EXPECT_GT(files, 20);
}

}  // namespace
