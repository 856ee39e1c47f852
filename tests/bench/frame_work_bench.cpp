// Opens worlds as the viewer opens a file (from a file in the temporary
// folder) and times what the user then does: the first frame, a click (the
// press and the release, each drawn), a drag of the view and a tick of the
// clock, with the frame's work against what the file allows, the vertices
// handed on, the lines written and a digest of the picture. Small files
// that multiply (Groups each holding the one before twice; a deep USE chain
// met on many paths; Billboards doubling; squares that fill the window)
// beside ordinary large worlds (the 500 x 500 grid, 60,000 shapes), which
// must draw whole.
// The small files are drawn with the viewer's own draw buffers, and once
// with an extra buffer as large as the grid's: what a frame leaves out of
// its buffers it does not paint.
// Natively and as a Windows program under Wine; CTest runs it once.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "big_worlds.h"
#include "graphics/picking/picking.h"
#include "graphics/software/surface.h"
#include "graphics/state3d/state3d.h"
#include "message_tally.h"
#include "scenegraph/nodes/render/primitive_buffer.h"
#include "scenegraph/nodes/render/render_traversal.h"
#include "scratch_file.h"
#include "viewer/viewer.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

constexpr int kWidth = 640, kHeight = 480;
alignas(std::max_align_t) unsigned char g_main_pool[1048576];
alignas(std::max_align_t) unsigned char g_pick_pool[524288];
// As large as the grid's frame needs, as Config > SetExtraDrawBufferSize gives.
alignas(std::max_align_t) unsigned char g_extra[size_t(96) << 20];

long long g_vertices = 0;
void CountVertices(int, int vertexCount, const PwVec3*, int, const PwVec3*, PwColor, int) {
  g_vertices += vertexCount;
}

std::uint32_t PictureDigest() {
  std::uint32_t digest = 2166136261u;
  const PwPixelBuffer* px = PwCurrentPixels();
  if (px == nullptr || px->rows == nullptr) return digest;
  const int row_bytes = kWidth * px->bits_per_pixel / 8;
  for (int y = 0; y < kHeight && y < px->height; ++y) {
    for (int x = 0; x < row_bytes; ++x) digest = (digest ^ px->rows[y][x]) * 16777619u;
  }
  return digest;
}

// Groups each holding the one before twice, nested in one root, over a
// Sphere: 2^levels Sphere visits.
std::string DoublingWorld(int levels, const char* group, const char* leaf) {
  std::string t = std::string("DEF A0 ") + leaf;
  for (int i = 1; i <= levels; ++i) {
    const std::string prev = "A" + std::to_string(i - 1);
    t = "DEF A" + std::to_string(i) + " " + group + " { children [ " + t + " USE " + prev + " ] }";
  }
  return "#VRML V2.0 utf8\n" + t + "\n";
}

// A chain of `depth` Groups, each USE-ing the one before, kept out of the
// drawing in a Switch; then `doublings` Groups each holding the one before
// twice over its top: 2^doublings paths down the whole chain.
std::string UseChainWorld(int depth, int doublings) {
  std::string t = "#VRML V2.0 utf8\nSwitch { choice [\nDEF C0 Shape { geometry Box { } }\n";
  for (int i = 1; i < depth; ++i)
    t += "DEF C" + std::to_string(i) + " Group { children USE C" + std::to_string(i - 1) + " }\n";
  t += "] }\n";
  std::string top = "USE C" + std::to_string(depth - 1);
  for (int i = 1; i <= doublings; ++i) {
    const std::string name = "D" + std::to_string(i);
    t += "DEF " + name + " Group { children [ " + top + " " + top + " ] }\n";
    top = "USE " + name;
    if (i < doublings) {
      // Only the last is a root of its own that is drawn.
      t.insert(t.rfind("DEF " + name), "Switch { choice ");
      t.insert(t.size() - 1, " }");
    }
  }
  return t;
}

// `count` Spheres in rows, each in a Transform with its own Material.
std::string ManyShapesWorld(int count) {
  std::string t = "#VRML V2.0 utf8\n";
  char line[256];
  for (int i = 0; i < count; ++i) {
    std::snprintf(line, sizeof line,
                  "Transform { translation %d %d 0 children Shape { appearance Appearance {"
                  " material Material { diffuseColor %.2f 0.5 0.5 } } geometry Sphere { } } }\n",
                  (i % 300) * 3, (i / 300) * 3, (i % 10) * 0.1);
    t += line;
  }
  return t;
}

int Run(Viewer* viewer, const char* name, const std::string& text, int level, bool extra) {
  PwSetExtraDrawBuffer(extra ? g_extra : nullptr, extra ? sizeof g_extra : 0);
  lvbench::ScratchFile file(name);
  std::FILE* out = std::fopen(file.Path().c_str(), "wb");
  if (out == nullptr) {
    std::printf("%-12s no temporary file\n", name);
    return 1;
  }
  std::fwrite(text.data(), 1, text.size(), out);
  std::fclose(out);
  lvbench::MessageTally messages;
  const auto opened = Clock::now();
  const int loaded = viewer->LoadFile(file.Path().c_str());
  const double open = MsSince(opened);
  KsSetTessellation(level);
  g_vertices = 0;
  auto start = Clock::now();
  viewer->Render();
  const double frame = MsSince(start);
  const long long vertices = g_vertices;
  const long long work = KsTraversalWork(), limit = KsTraversalWorkLimit();
  const int cut = KsTraversalWasCut();
  const std::uint32_t picture = PictureDigest();
  start = Clock::now();
  viewer->LeftButton(1, kWidth / 2, kHeight / 2);
  viewer->LeftButton(0, kWidth / 2, kHeight / 2);
  const double click = MsSince(start);
  start = Clock::now();
  viewer->RightButton(1, kWidth / 2, kHeight / 2);
  viewer->MouseMove(kWidth / 2 + 5, kHeight / 2);
  viewer->RightButton(0, kWidth / 2 + 5, kHeight / 2);
  const double drag = MsSince(start);
  start = Clock::now();
  viewer->Tick(0.1);
  const double tick = MsSince(start);
  viewer->CloseFile();
  KsSetTessellation(4);
  std::printf(
      "%-12s %8zu bytes  level %2d%s  open %7.1f ms  frame %7.1f ms  click %7.1f ms (two frames)"
      "  drag %7.1f ms (three)  tick %6.1f ms  work %lld of %lld%s  %lld vertices  picture "
      "%08x%s\n",
      name, text.size(), level, extra ? " extra" : "      ", open, frame, click, drag, tick, work,
      limit, cut ? " (cut)" : "", vertices, (unsigned)picture, loaded ? "" : "  NOT OPENED");
  std::fputs(messages.Summary().c_str(), stdout);
  std::fflush(stdout);
  return loaded ? 0 : 1;
}

}  // namespace

// A world's name as an argument runs that one alone.
int main(int argc, char** argv) {
  const std::string only = argc > 1 ? argv[1] : "";
  auto wanted = [&only](const char* name) { return only.empty() || only == name; };
  ViewerStartGraphics(g_main_pool, sizeof g_main_pool, g_pick_pool, sizeof g_pick_pool);
  PwSetSurface(nullptr, kWidth, kHeight, kPwDepth16);
  PwProjection projection;
  PwDefaultProjection(&projection);
  PwSetProjection(&projection);
  KsSetPrimitiveObserver(CountVertices);
  std::printf("frames, clicks, drags and ticks of opened worlds, %d-bit build\n",
              (int)(sizeof(void*) * 8));
  Viewer* viewer = new Viewer();
  int failed = 0;
  const std::string doubling = DoublingWorld(17, "Group", "Shape { geometry Sphere { } }");
  const std::string billboards = DoublingWorld(17, "Billboard", "Shape { geometry Box { } }");
  // Four vertices that fill much of the window, 131,072 times: what a frame
  // paints, not what it hands on.
  const std::string squares =
      DoublingWorld(17, "Group",
                    "Shape { geometry IndexedFaceSet { solid FALSE coord Coordinate { point [ -50 "
                    "-50 0, 50 -50 0, 50 50 0, -50 50 0 ] } coordIndex [ 0 1 2 3 ] } }");
  for (bool extra : {false, true}) {
    if (wanted("doubling")) failed |= Run(viewer, "doubling", doubling, 4, extra);
    if (wanted("doubling15")) failed |= Run(viewer, "doubling15", doubling, 15, extra);
    if (wanted("use-chain")) failed |= Run(viewer, "use-chain", UseChainWorld(1980, 11), 4, extra);
    if (wanted("billboards")) failed |= Run(viewer, "billboards", billboards, 4, extra);
    if (wanted("squares")) failed |= Run(viewer, "squares", squares, 4, extra);
  }
  if (wanted("grid")) failed |= Run(viewer, "grid", lvbench::GridWorld(), 4, true);
  if (wanted("shapes")) failed |= Run(viewer, "shapes", ManyShapesWorld(60000), 4, true);
  delete viewer;
  PwSetExtraDrawBuffer(nullptr, 0);
  PwFreeSurface();
  return failed;
}
