/*
 * Checks the ElevationGrid node: its member table and defaults, the triangles it records, where
 * each vertex lands, how colours are taken per vertex or per cell, what happens when the height
 * list and the dimensions disagree, and that huge or far-off grids stay within bounded work and
 * inside the picture buffer. Each test reads scene text with Read. Frame then clears the recorded
 * primitives, draws once and keeps that draw's error text in err, so a test sees the primitives
 * and the messages of one frame only.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "graphics/software/screen.h"
#include "graphics/state3d/state3d.h"
#include "scenegraph/nodes/render_test_util.h"
#include "scenegraph/nodes/geometry/elevation_grid_node.h"

namespace {

using kstest::Contains;
using kstest::Primitive;
using kstest::Recorded;

class GridTest : public kstest::RenderTest {
 protected:
  // Clearing first leaves the list holding only this draw's primitives, and Draw's returned text
  // replaces err, so a later check on err sees only this frame's messages.
  std::vector<Primitive> Frame() {
    Recorded().clear();
    err = Draw();
    return Recorded();
  }
  std::string err;
};

// Matches each component within 1e-5, which is enough for sums of spacing times index.
bool Near(const PwVec3& v, float x, float y, float z) {
  return std::fabs(v.x - x) < 1e-5f && std::fabs(v.y - y) < 1e-5f && std::fabs(v.z - z) < 1e-5f;
}

// kRed is what Color 1 0 0 comes out as and kGreen what 0 1 0 comes out as, as traced in the
// colour test; the byte order follows PwColor's field order, which Same compares field by name.
const PwColor kRed = {0, 255, 0};
const PwColor kGreen = {255, 0, 0};
const PwColor kBlue = {0, 0, 255};
const PwColor kWhite = {255, 255, 255};

bool Same(PwColor a, PwColor b) { return a.red == b.red && a.green == b.green && a.blue == b.blue; }

TEST_F(GridTest, MembersAndDefaults) {
  ASSERT_EQ(Read("ElevationGrid { }"), "");
  KsNode* node = scene->GetNode(0);
  EXPECT_STREQ(node->GetClassName(), "KsElevationGrid");
  const char* names[] = {"color",          "normal",      "texCoord",        "height",
                         "colorPerVertex", "creaseAngle", "normalPerVertex", "solid",
                         "xDimension",     "xSpacing",    "zDimension",      "zSpacing"};
  // Members come in this fixed order, and the loop checks names and event flags by index.
  ASSERT_EQ(node->GetMemberCount(), 12);
  for (int i = 0; i < 12; ++i) {
    EXPECT_STREQ(node->GetMember(i)->name, names[i]);
    // height is a field with an event-in of its own (set_height).
    EXPECT_EQ(node->GetMember(i)->noEventIn, i < 4 ? 0 : 1) << i;
    // Only color, normal and texCoord have event-outs, so height (index 3) takes events in but
    // sends none out.
    EXPECT_EQ(node->GetMember(i)->noEventOut, i < 3 ? 0 : 1) << i;
  }
  auto* g = static_cast<KsElevationGrid*>(node);
  EXPECT_EQ(g->colorPerVertex.Get(), KS_TRUE);
  EXPECT_EQ(g->normalPerVertex.Get(), KS_TRUE);
  EXPECT_EQ(g->solid.Get(), KS_TRUE);
  EXPECT_EQ(g->xDimension.Get(), 0);
  EXPECT_EQ(g->zDimension.Get(), 0);
  EXPECT_EQ(g->xSpacing.Get(), 0.0f);
  EXPECT_EQ(g->height.GetCount(), 0);
  KsVec3f lo, hi;
  // With no heights the call returns 1 rather than 0.
  EXPECT_EQ(node->GetBoundingBox(&lo, &hi), 1);
  // Dimensions of 0 give no cells, so nothing is recorded and no message is raised.
  EXPECT_TRUE(Frame().empty());
  EXPECT_EQ(err, "");
}

TEST_F(GridTest, ThreeByTwoGivesFourTrianglesWithTheirHeights) {
  Read(
      "ElevationGrid { xDimension 3 zDimension 2 xSpacing 1 zSpacing 2"
      " height [ 0 1 2 3 4 5 ] }");
  std::vector<Primitive> p = Frame();
  EXPECT_EQ(err, "");
  // 3 by 2 vertices make 2 by 1 cells, each split into two triangles, so 4 in all.
  ASSERT_EQ(p.size(), 4u);
  for (const Primitive& t : p) {
    EXPECT_EQ(t.mode, KS_PRIMITIVE_POLYGON);
    ASSERT_EQ(t.vertices.size(), 3u);
    EXPECT_TRUE(t.normals.empty());  // two-sided
  }
  // Cell (0, 0): corners 1, 2, 4 then 2, 3, 4; z is negated on the way.
  EXPECT_TRUE(Near(p[0].vertices[0], 0, 0, 0));
  // The height index is j * xDimension + i, so vertex (1, 0) takes height 1 at x = 1 * xSpacing.
  EXPECT_TRUE(Near(p[0].vertices[1], 1, 1, 0));
  // Vertex (0, 1) takes height index 3 and z = 1 * zSpacing = 2, negated to -2.
  EXPECT_TRUE(Near(p[0].vertices[2], 0, 3, -2));
  EXPECT_TRUE(Near(p[1].vertices[0], 1, 1, 0));
  // Vertex (1, 1) is height index 4.
  EXPECT_TRUE(Near(p[1].vertices[1], 1, 4, -2));
  EXPECT_TRUE(Near(p[1].vertices[2], 0, 3, -2));
  // Vertex (2, 1) has the last height.
  EXPECT_TRUE(Near(p[3].vertices[1], 2, 5, -2));
}

TEST_F(GridTest, ColoursPerVertexAndPerCell) {
  // Six colours, one per vertex in height order; per cell only the first two are used.
  const char* colours = "color Color { color [ 1 0 0, 0 1 0, 0 0 1, 1 1 1, 1 0 0, 0 1 0 ] }";
  Read(std::string("Shape { appearance Appearance { material Material { diffuseColor 0 0 1 } }"
                   " geometry ElevationGrid { xDimension 3 zDimension 2 height [ 0 0 0 0 0 0 ] ") +
       colours + " } }");
  std::vector<Primitive> p = Frame();
  ASSERT_EQ(p.size(), 4u);
  // One colour per primitive: the one set before its last vertex, (i, j + 1).
  EXPECT_TRUE(Same(p[0].colour, kWhite));
  EXPECT_TRUE(Same(p[1].colour, kWhite));
  // p[2] belongs to cell (1, 0); its last vertex (1, 1) has colour index 4, which is 1 0 0.
  EXPECT_TRUE(Same(p[2].colour, kRed));

  Read(std::string("ElevationGrid { xDimension 3 zDimension 2 colorPerVertex FALSE"
                   " height [ 0 0 0 0 0 0 ] ") +
       colours + " }");
  p = Frame();
  ASSERT_EQ(p.size(), 4u);
  // Per cell, both triangles of cell 0 take colour 0 (1 0 0) and both of cell 1 take colour 1 (0 1
  // 0).
  EXPECT_TRUE(Same(p[0].colour, kRed));
  EXPECT_TRUE(Same(p[1].colour, kRed));
  EXPECT_TRUE(Same(p[2].colour, kGreen));
  EXPECT_TRUE(Same(p[3].colour, kGreen));

  // A missing entry keeps the colour current (the previous cell's); a node
  // that is not Color leaves the material's.
  const struct {
    const char* colour;
    PwColor expect;
  } others[] = {{"color Color { color [ 1 0 0 ] }", kRed},
                {"color Coordinate { point [ 1 0 0 ] }", kBlue}};
  for (const auto& other : others) {
    Read(std::string("Shape { appearance Appearance { material Material { diffuseColor 0 0 1 } }"
                     " geometry ElevationGrid { xDimension 3 zDimension 2 colorPerVertex FALSE"
                     " height [ 0 0 0 0 0 0 ] ") +
         other.colour + " } }");
    p = Frame();
    ASSERT_EQ(p.size(), 4u) << other.colour;
    for (const Primitive& t : p) EXPECT_TRUE(Same(t.colour, other.expect)) << other.colour;
    EXPECT_EQ(err, "") << other.colour;
  }
}

TEST_F(GridTest, HeightCountsThatDoNotMatchTheDimensions) {
  struct Case {
    const char* text;
    size_t triangles;
    bool reported;
  };
  const Case cases[] = {
      {"ElevationGrid { xDimension 3 zDimension 2 height [ 0 1 2 3 4 ] }", 2, true},
      {"ElevationGrid { xDimension 3 zDimension 2 height [ 0 1 2 3 4 5 6 7 ] }", 4, false},
      {"ElevationGrid { xDimension 3 zDimension 3 height [ 0 1 2 3 4 5 ] }", 4, true},
      {"ElevationGrid { xDimension 3 zDimension 2 }", 0, true},
      {"ElevationGrid { xDimension 1 zDimension 5 height [ 0 1 2 3 4 ] }", 0, false},
      {"ElevationGrid { xDimension 5 zDimension 1 height [ 0 1 2 3 4 ] }", 0, false},
      {"ElevationGrid { xDimension -3 zDimension -2 height [ 0 1 2 3 4 5 ] }", 0, false},
  };
  // Worked cases. With 5 heights for 3 by 2, cell (0, 0) needs indices 0, 1, 3, 4 and draws, while
  // cell (1, 0) needs index 5 and is reported. With 8 heights the extras are ignored. A 3 by 3
  // grid with 6 heights draws row 0 and reports row 1. A dimension of 1 gives no cells, and
  // negative dimensions draw nothing; neither raises a message.
  for (const Case& c : cases) {
    Read(c.text);
    EXPECT_EQ(Frame().size(), c.triangles) << c.text;
    // The message is looked for as a substring because err may hold other text.
    EXPECT_EQ(Contains(err, "Index Out Of Range."), c.reported) << c.text << err;
  }
}

// Dimensions whose product overflows an int cost only what the height list
// holds, and are reported once.
TEST_F(GridTest, HugeDimensionsDrawOnlyWhatTheHeightsCover) {
  // Cells looked at by one frame: no more than the heights given.
  long long steps = KsDrawSteps();
  // Returns the steps since the previous call and moves the baseline, so calling it just before
  // Frame drops the steps that Read spent.
  auto cells = [&steps]() {
    const long long n = KsDrawSteps() - steps;
    steps = KsDrawSteps();
    return n;
  };
  // First the one whose walk past the heights would still end.
  Read("ElevationGrid { xDimension 2 zDimension 2147483647 height [ 0 1 2 3 4 5 ] }");
  cells();
  EXPECT_EQ(Frame().size(), 4u);
  ASSERT_LE(cells(), 6);
  // xDimension * zDimension overflows an int here, and the first cell already needs index
  // 2147483647, well past the 4 heights.
  Read("ElevationGrid { xDimension 2147483647 zDimension 2147483647 height [ 0 1 2 3 ] }");
  cells();
  EXPECT_TRUE(Frame().empty());
  EXPECT_LE(cells(), 4);
  EXPECT_TRUE(Contains(err, "Index Out Of Range."));
  // find equal to rfind means the message occurs exactly once.
  EXPECT_EQ(err.find("Index Out Of Range."), err.rfind("Index Out Of Range."));
  // 1e12 vertices also overflow an int, and 3 heights cannot fill even one cell.
  Read("ElevationGrid { xDimension 1000000 zDimension 1000000 height [ 0 1 2 ] }");
  cells();
  EXPECT_TRUE(Frame().empty());
  EXPECT_LE(cells(), 3);
}

class GridPictureTest : public GridTest {};

TEST_F(GridPictureTest, GridsInViewAndFarOutsideStayInTheBuffer) {
  const char* scenes[] = {
      "Transform { translation -2 -1 -6 children Shape {"
      " appearance Appearance { material Material { diffuseColor 1 0 0 } } geometry ElevationGrid {"
      " xDimension 5 zDimension 5 xSpacing 1 zSpacing 1"
      " height [ 0 0 0 0 0 0 1 1 1 0 0 1 2 1 0 0 1 1 1 0 0 0 0 0 0 ] } } }",
      "Shape { geometry ElevationGrid { xDimension 3 zDimension 3 xSpacing 1e30 zSpacing -1e30"
      " height [ 0 1e30 0 -1e30 0 1e30 0 -1e30 0 ] } }",
  };
  for (const char* s : scenes) {
    Read(s);
    const int drawn = Drawn(Paint());
    // The 1e30 grid may project to no pixels, so only the first scene must draw, but both must
    // leave the buffer intact.
    if (s == scenes[0]) {
      EXPECT_GT(drawn, 0);
    }
    EXPECT_TRUE(surface.Intact());
  }
}

}  // namespace
