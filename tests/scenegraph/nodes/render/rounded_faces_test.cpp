// Faces whose coordinates were written with few decimals: rounding puts
// neighbouring corners in line or on one point, so some corner cross
// products come out zero. The face keeps its lit colour all the same, on
// the screen in every frame, in the image file's buffer and in EPS.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/formats/eps_output.h"
#include "graphics/software/screen.h"
#include "graphics/state3d/eps_output_state.h"
#include "graphics/state3d/state3d.h"
#include "graphics/zbuffer/image_file_helpers.h"
#include "graphics/zbuffer/image_output.h"
#include "graphics/zbuffer/zbuffer.h"
#include "scenegraph/nodes/render_test_util.h"

#ifdef _WIN32
#include <direct.h>
#define LV_MKDIR(p) _mkdir(p)
#define LV_RMDIR(p) _rmdir(p)
#else
#include <sys/stat.h>
#include <unistd.h>
#define LV_MKDIR(p) mkdir(p, 0755)
#define LV_RMDIR(p) rmdir(p)
#endif

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr int kWidth = 160, kHeight = 120;
constexpr int kFrames = 3;

struct Point2 {
  double x, y;
};

std::vector<Point2> Disc(int n, double r) {
  std::vector<Point2> v;
  for (int i = 0; i < n; ++i)
    v.push_back({r * std::cos(kTwoPi * i / n), r * std::sin(kTwoPi * i / n)});
  return v;
}

// A closed outline with about n corners spread evenly along its edges, so
// that the straight edges carry many corners in line.
std::vector<Point2> Subdivided(const std::vector<Point2>& corners, int n) {
  const int k = n / static_cast<int>(corners.size());
  std::vector<Point2> v;
  for (size_t e = 0; e < corners.size(); ++e) {
    const Point2& a = corners[e];
    const Point2& b = corners[(e + 1) % corners.size()];
    for (int i = 0; i < k; ++i) {
      const double t = static_cast<double>(i) / k;
      v.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
    }
  }
  return v;
}

std::vector<Point2> U(int n) {
  return Subdivided(
      {{-3, -3}, {3, -3}, {3, 3}, {1.5, 3}, {1.5, -1.5}, {-1.5, -1.5}, {-1.5, 3}, {-3, 3}}, n);
}

std::vector<Point2> Star(int n) {
  std::vector<Point2> corners;
  for (int i = 0; i < 10; ++i) {
    const double r = i % 2 == 0 ? 3.2 : 1.3, a = kTwoPi * i / 10 + kTwoPi / 4;
    corners.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return Subdivided(corners, n);
}

std::string Fixed(double v, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, v);
  return text;
}

// An orange face 8 in front of the eye, its coordinates written as a file
// would hold them, without a normal node.
std::string FaceWorld(const std::vector<Point2>& outline, int decimals) {
  std::ostringstream t;
  t << "Transform { translation 0 0 -8 children Shape {"
       " appearance Appearance { material Material { diffuseColor 1 0.5 0 } }"
       " geometry IndexedFaceSet { coord Coordinate { point [";
  for (const Point2& p : outline)
    t << Fixed(p.x, decimals) << ' ' << Fixed(p.y, decimals) << " 0, ";
  t << "] } coordIndex [";
  for (size_t i = 0; i < outline.size(); ++i) t << i << ' ';
  t << "-1 ] } } }";
  return t.str();
}

// An extrusion along the line of sight, from 2.6 to 1.6 in front of the eye:
// its near cap (a disc of n points of radius 0.4 written with the given
// decimals) faces the eye, or with scales that end in 0 its sides close in
// on one point there (a cone).
std::string ExtrusionWorld(int n, int decimals, const char* scales = nullptr) {
  std::ostringstream t;
  t << "Shape { appearance Appearance { material Material { diffuseColor 1 0.5 0 } }"
       " geometry Extrusion { spine [0 0 -2.6, 0 0 -1.6] crossSection [";
  for (const Point2& p : Disc(n, 0.4))
    t << Fixed(p.x, decimals) << ' ' << Fixed(-p.y, decimals) << ", ";
  t << "]";
  if (scales != nullptr) t << " scale [" << scales << "] endCap FALSE";
  t << " } }";
  return t.str();
}

struct Mean {
  double r = 0, g = 0, b = 0, weight = 0;
  void Add(double red, double green, double blue, double w) {
    r += red * w;
    g += green * w;
    b += blue * w;
    weight += w;
  }
  Mean Done() const {
    Mean m = *this;
    if (weight > 0) {
      m.r /= weight;
      m.g /= weight;
      m.b /= weight;
    }
    return m;
  }
};

std::ostream& operator<<(std::ostream& os, const Mean& m) {
  char text[96];
  std::snprintf(text, sizeof text, "%.0f,%.0f,%.0f over %.0f", m.r, m.g, m.b, m.weight);
  return os << text;
}

// The area-weighted fill colour of the polygons of an EPS page.
Mean EpsMean(const std::string& path) {
  Mean m;
  std::FILE* f = std::fopen(path.c_str(), "r");
  if (f == nullptr) return m;
  char line[256];
  double c = 0, mg = 0, y = 0;
  std::vector<Point2> path2;
  while (std::fgets(line, sizeof line, f) != nullptr) {
    double a = 0, b = 0, d = 0, e = 0;
    char op[8] = {};
    if (std::sscanf(line, "%lf %lf %lf %lf %7s", &a, &b, &d, &e, op) == 5 &&
        std::string(op) == "k") {
      c = a;
      mg = b;
      y = d;
    } else if (std::sscanf(line, "%lf %lf %7s", &a, &b, op) == 3 &&
               (std::string(op) == "m" || std::string(op) == "L")) {
      if (op[0] == 'm') path2.clear();
      path2.push_back({a, b});
    } else if (std::string(line) == "B\n") {
      double area = 0;
      for (size_t i = 0; i < path2.size(); ++i) {
        const Point2& p = path2[i];
        const Point2& q = path2[(i + 1) % path2.size()];
        area += p.x * q.y - q.x * p.y;
      }
      m.Add((1 - c) * 255, (1 - mg) * 255, (1 - y) * 255, std::fabs(area) / 2);
    }
  }
  std::fclose(f);
  return m.Done();
}

struct Colours {
  Mean screen[kFrames], image[kFrames], eps[kFrames];
};

class RoundedFaceTest : public kstest::RenderTest {
 protected:
  // Three frames of the world as the viewer draws them, each exported to
  // an image file and to EPS: the mean colour of what each drew.
  Colours Measure(const std::string& world) {
    EXPECT_EQ(Read(world), "");
    Colours out;
    EXPECT_EQ(PwZInit(), 1);
    PwEpsResetState();
    PwSetLighting(1);
    // The viewer's near plane, so that a near cap is drawn whole.
    PwProjection projection;
    PwDefaultProjection(&projection);
    projection.near = 0.01f;
    PwSetProjection(&projection);
    // Far behind the eye: every point of the face lit alike.
    const PwVec3 light = {0, 0, -100000};
    const PwPose eye = {};
    // A folder of its own: the exports stage their files under temporary
    // names that other tests of the machine may be handling in the shared
    // one.
    const std::string folder = ImageTempPath("rounded_faces_test");
    LV_MKDIR(folder.c_str());
    const std::string image = folder + "/face.img";
    const std::string eps = folder + "/face.eps";
    for (int f = 0; f < kFrames; ++f) {
      PwSetLight(&light);
      EXPECT_EQ(PwImageBegin(image.c_str(), f == 1 ? kPwImageBmp : kPwImageTiff, kWidth, kHeight),
                1);
      EXPECT_EQ(PwEpsBegin(eps.c_str(), 500, 500), 1);
      PwScreenClear();
      PwSetEye(&eye);
      Draw();
      PwFlushSorted();
      EXPECT_EQ(PwEpsEnd(), 1);
      out.eps[f] = EpsMean(eps);
      const unsigned int black = surface.Value(PwColor{0, 0, 0});
      for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
          const unsigned int v = surface.At(x, y);
          // 5-5-5, red highest.
          if (v != black)
            out.screen[f].Add(((v >> 10) & 31) * 255.0 / 31, ((v >> 5) & 31) * 255.0 / 31,
                              (v & 31) * 255.0 / 31, 1);
          PwColor c;
          float depth = 0;
          if (PwImageGetPixel(x, y, &c, &depth) == 1 && depth < 1000.0f)
            out.image[f].Add(c.red, c.green, c.blue, 1);
        }
      }
      out.screen[f] = out.screen[f].Done();
      out.image[f] = out.image[f].Done();
      EXPECT_EQ(PwImageEnd(), 1);
    }
    std::remove(image.c_str());
    std::remove(eps.c_str());
    LV_RMDIR(folder.c_str());
    PwEpsResetState();
    return out;
  }

  // Every frame and output within a few levels of the reference's.
  static void ExpectAlike(const Colours& got, const Colours& ref) {
    auto near = [](const Mean& a, const Mean& b) {
      constexpr double kLevels = 4;
      return a.weight > 0 && std::fabs(a.r - b.r) <= kLevels && std::fabs(a.g - b.g) <= kLevels &&
             std::fabs(a.b - b.b) <= kLevels;
    };
    for (int f = 0; f < kFrames; ++f) {
      EXPECT_TRUE(near(got.screen[f], ref.screen[f]))
          << "screen, frame " << f + 1 << ": " << got.screen[f] << ", not " << ref.screen[f];
      EXPECT_TRUE(near(got.image[f], ref.image[f]))
          << "image, frame " << f + 1 << ": " << got.image[f] << ", not " << ref.image[f];
      EXPECT_TRUE(near(got.eps[f], ref.eps[f]))
          << "EPS, frame " << f + 1 << ": " << got.eps[f] << ", not " << ref.eps[f];
    }
  }
};

TEST_F(RoundedFaceTest, AFaceKeepsItsColourHoweverItsCornersWereRounded) {
  const Colours ref = Measure(FaceWorld(Disc(100, 3), 6));
  for (int f = 0; f < kFrames; ++f) {
    // Lit orange, every frame, in every output.
    ASSERT_GT(ref.screen[f].weight, 4000) << f;
    ASSERT_GT(ref.image[f].weight, 4000) << f;
    ASSERT_GT(ref.eps[f].weight, 0) << f;
    EXPECT_GT(ref.screen[f].r, 240) << ref.screen[f];
    EXPECT_GT(ref.screen[f].g, 140) << ref.screen[f];
  }
  struct Case {
    const char* shape;
    int corners, decimals;
  };
  const Case cases[] = {
      {"disc", 100, 2},
      {"disc", 300, 2},
      {"disc", 300, 3},
      {"disc", 500, 3},
      {"disc", 1000, 3},
      {"disc", 1000, 4},
      {"disc", 2000, 4},
      {"disc", 3000, 5},
      {"disc", 4000, 5},
      {"disc", 5000, 5},
      {"disc", 8000, 6},
      {"disc", 8000, 2},
      {"U", 2000, 3},
      {"U", 400, 2},
      {"U", 8000, 6},
      {"star", 2000, 3},
      {"star", 1000, 2},
      {"star", 6000, 5},
      // Drawn whole (not in pieces), with corners rounded onto each other.
      {"disc", 40, 0},
      {"star", 40, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.shape) + " of " + std::to_string(c.corners) + ", " +
                 std::to_string(c.decimals) + " decimals");
    const std::string shape = c.shape;
    const std::vector<Point2> outline = shape == "disc" ? Disc(c.corners, 3)
                                        : shape == "U"  ? U(c.corners)
                                                        : Star(c.corners);
    ExpectAlike(Measure(FaceWorld(outline, c.decimals)), ref);
  }
}

TEST_F(RoundedFaceTest, ASmoothFaceWhoseCornersMeetIsInTheImage) {
  // Corners rounded onto their neighbours, with the file's own normals
  // (not all alike, so the face is drawn smooth).
  std::string world = FaceWorld(Disc(40, 3), 0);
  std::string normals = " normal Normal { vector [";
  for (int i = 0; i < 40; ++i) normals += i % 2 ? "0 0.1 1, " : "0 -0.1 1, ";
  world.insert(world.find(" coordIndex"), normals + "] }");
  ExpectAlike(Measure(world), Measure(FaceWorld(Disc(100, 3), 6)));
}

TEST_F(RoundedFaceTest, ExtrusionsKeepTheirColourWherePointsMeet) {
  // A cap whose rounded points repeat, drawn whole (a few dozen corners)
  // or in pieces (hundreds).
  const Colours cap = Measure(ExtrusionWorld(64, 6));
  ASSERT_GT(cap.screen[0].weight, 2000);
  for (int decimals : {1, 2}) {
    SCOPED_TRACE("cap of 40, " + std::to_string(decimals) + " decimals");
    ExpectAlike(Measure(ExtrusionWorld(40, decimals)), cap);
  }
  SCOPED_TRACE("cap of 256, 2 decimals");
  ExpectAlike(Measure(ExtrusionWorld(256, 2)), cap);
  // A cone: every side has two corners on its tip. Against the same cone
  // with a tip a thousandth wide.
  const Colours blunt = Measure(ExtrusionWorld(24, 6, "2.5 2.5, 0.001 0.001"));
  ASSERT_GT(blunt.screen[0].weight, 2000);
  SCOPED_TRACE("cone");
  ExpectAlike(Measure(ExtrusionWorld(24, 6, "2.5 2.5, 0 0")), blunt);
}

}  // namespace
