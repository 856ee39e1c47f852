/*
 * Keeps one static buffer shared by KsBeginPrimitive, the KsAdd calls and KsEndPrimitive. Begin
 * clears the counts. Each add carries its point through the current matrix into library space and
 * stores it. End draws what was gathered according to the mode, charging frame work first for the
 * vertices and then for the pixels painted. A primitive whose vertices or normals outgrow their
 * rooms is marked refused, and every later add and the end do nothing until the next begin. Colour
 * and tessellation live in the same buffer and persist across primitives until set again or reset.
 */
#include "scenegraph/nodes/render/primitive_buffer.h"

#include <cstdlib>
#include <cstring>

#include "graphics/math/vec_inline.h"
#include "graphics/picking/picking.h"
#include "graphics/primitives/primitives3d.h"
#include "graphics/state3d/state3d.h"
#include "scenegraph/core/events/sensor_table.h"
#include "scenegraph/nodes/render/polygon_pieces.h"
#include "scenegraph/nodes/render/render_traversal.h"

namespace {

// Points of one kind (vertices or normals): the fixed room first, then a
// heap block grown by doubling and kept for later primitives.
struct PointRoom {
  PwVec3 fixed[KS_PRIMITIVE_CAPACITY];
  PwVec3* points = fixed;
  // room is the capacity of points; while points aims at fixed it equals fixed's size exactly.
  int room = KS_PRIMITIVE_CAPACITY;

  // Room for one more after count; false when the bound is reached or
  // memory runs out.
  bool Grow(int count) {
    // count is how many are already stored: with room 256, counts 0..255 fit without growing, and
    // 256 triggers the first doubling.
    if (count < room) return true;
    if (room >= KS_PRIMITIVE_MAX_VERTICES) return false;
    // Doubling from 256 gives 512, 1024 and so on to 65536, which is the bound exactly.
    const int wanted = room * 2 < KS_PRIMITIVE_MAX_VERTICES ? room * 2 : KS_PRIMITIVE_MAX_VERTICES;
    auto* grown =
        static_cast<PwVec3*>(std::malloc(static_cast<std::size_t>(wanted) * sizeof(PwVec3)));
    if (grown == nullptr) return false;
    // Only the count stored points are copied, and Release comes after because it frees the block
    // this copy reads from.
    std::memcpy(grown, points, static_cast<std::size_t>(count) * sizeof(PwVec3));
    Release();
    points = grown;
    room = wanted;
    return true;
  }
  // Frees only a heap block, never fixed, then returns to the fixed room and its capacity.
  void Release() {
    if (points != fixed) std::free(points);
    points = fixed;
    room = KS_PRIMITIVE_CAPACITY;
  }
};

struct PrimitiveBuffer {
  int mode = 0;
  int vertexCount = 0;
  int normalCount = 0;
  bool refused = false;
  PointRoom vertices;
  PointRoom normals;
  PwColor colour = {255, 255, 255};
  int tessellation = KS_TESSELLATION_DEFAULT;
  KsPrimitiveObserver observer = nullptr;
  // Running total of KsCountDrawSteps; KsBeginPrimitive leaves it alone, and only Reset clears it.
  long long steps = 0;

  void Reset() {
    vertices.Release();
    normals.Release();
    mode = vertexCount = normalCount = 0;
    refused = false;
    colour = {255, 255, 255};
    tessellation = KS_TESSELLATION_DEFAULT;
    observer = nullptr;
    steps = 0;
  }
};

// A function-local static built on first use, so every caller in this file works on the same
// buffer.
PrimitiveBuffer& Buffer() {
  static PrimitiveBuffer buffer;
  return buffer;
}

// Out-of-range and non-finite components would make the int conversion
// undefined; they are clamped.
int ColorChannel(float c) {
  // NaN fails v > 0 and gives 0; 0.5 gives 127.5, truncated to 127.
  float v = c * 255.0f;
  if (!(v > 0.0f)) return 0;
  if (v >= 255.0f) return 255;
  return static_cast<int>(v);
}

// The graphics call chosen by the normals, for the whole polygon or a piece.
void DrawFace(const PrimitiveBuffer& b, int count, const PwVec3* vertices, const PwVec3* normals) {
  // The choice uses the whole primitive's counts rather than count, so a piece is drawn the same
  // way as the polygon it came from; the one-sided case uses only the first stored normal.
  if (b.normalCount == b.vertexCount) {
    PwSmoothPolygon3(count, vertices, normals, b.colour);
  } else if (b.normalCount == 0) {
    PwPolygon3TwoSided(count, vertices, b.colour);
  } else {
    PwPolygon3(count, vertices, nullptr, b.normals.points[0], b.colour);
  }
}

// A smooth piece goes on as the triangles of its fan: the image renderer
// triangulates a smooth polygon itself, and the long thin corners of a fine
// face's pieces defeat its triangulation.
void DrawPiece(void* context, const int* indices, int count) {
  const PrimitiveBuffer& b = *static_cast<const PrimitiveBuffer*>(context);
  if (b.normalCount == b.vertexCount) {
    // The fan of a 5-corner piece is (0,1,2), (0,2,3), (0,3,4): count minus 2 triangles, each
    // indexing the buffer's vertices and normals.
    for (int i = 1; i + 1 < count; ++i) {
      const int t[3] = {indices[0], indices[i], indices[i + 1]};
      const PwVec3 vertices[3] = {b.vertices.points[t[0]], b.vertices.points[t[1]],
                                  b.vertices.points[t[2]]};
      const PwVec3 normals[3] = {b.normals.points[t[0]], b.normals.points[t[1]],
                                 b.normals.points[t[2]]};
      DrawFace(b, 3, vertices, normals);
    }
    return;
  }
  PwVec3 vertices[KS_PIECE_VERTICES];
  // A non-smooth piece's corners are copied into contiguous order, since DrawFace takes one array
  // of vertices.
  for (int i = 0; i < count; ++i) vertices[i] = b.vertices.points[indices[i]];
  DrawFace(b, count, vertices, nullptr);
}

void DrawPolygon(const PrimitiveBuffer& b, int pickId) {
  const int v = b.vertexCount;
  // Fewer than three vertices draw nothing and register nothing for picking.
  if (v < 3) return;
  if (v <= KS_PIECE_VERTICES) {
    DrawFace(b, v, b.vertices.points, b.normals.points);
  } else {
    KsSplitPolygon(v, b.vertices.points, DrawPiece, const_cast<PrimitiveBuffer*>(&b));
  }
  // The whole polygon is registered once even when drawn in pieces; a pickId of -1 means no sensor
  // is current.
  if (pickId >= 0) PwPickPolygon(v, b.vertices.points, nullptr, pickId, 0, 0, 0);
}

void DrawPoints(const PrimitiveBuffer& b, int pickId) {
  const PwVec3* v = b.vertices.points;
  for (int i = 0; i < b.vertexCount; ++i) {
    PwPoint3(v[i], b.colour);
    if (pickId >= 0) PwPickPoint(v[i], 0.0f, 3, pickId, 0, 0, 0);
  }
}

void DrawPolyline(const PrimitiveBuffer& b, int pickId) {
  const PwVec3* v = b.vertices.points;
  // A polyline of n vertices draws n-1 segments, so a single vertex draws nothing.
  for (int i = 0; i + 1 < b.vertexCount; ++i) {
    PwLine3(v[i], v[i + 1], b.colour);
    if (pickId >= 0) PwPickLine(v[i], v[i + 1], pickId, 0, 0, 0);
  }
}

}  // namespace

KsMatrix& KsCurrentMatrix() {
  static KsMatrix current;
  return current;
}

void KsResetMatrix() { KsCurrentMatrix().Identity(); }

int KsTessellationLevel() { return Buffer().tessellation; }

// An out-of-range level such as 20 leaves the level unchanged but is still returned, so the return
// value does not show whether the level was applied.
int KsSetTessellation(int level) {
  if (level >= KS_TESSELLATION_MIN && level <= KS_TESSELLATION_MAX) {
    Buffer().tessellation = level;
  }
  return level;
}

// Only counts and refusal are cleared; grown rooms stay allocated for the next primitive.
void KsBeginPrimitive(int mode) {
  PrimitiveBuffer& b = Buffer();
  b.mode = mode;
  b.vertexCount = 0;
  b.normalCount = 0;
  b.refused = false;
}

void KsAddVertex(float x, float y, float z) {
  PrimitiveBuffer& b = Buffer();
  // Once refused, every later add stops at the flag, so a primitive is never partly drawn.
  if (b.refused || !b.vertices.Grow(b.vertexCount)) {
    b.refused = true;
    return;
  }
  // w of 1 lets the matrix translate the point; normals use w of 0 and ignore translation.
  b.vertices.points[b.vertexCount++] = KsToLibrary(KsCurrentMatrix(), KsVec3f(x, y, z), 1.0f);
}

void KsAddVertexv(const float v[3]) { KsAddVertex(v[0], v[1], v[2]); }

void KsAddNormal(float x, float y, float z) {
  PrimitiveBuffer& b = Buffer();
  if (b.refused || !b.normals.Grow(b.normalCount)) {
    b.refused = true;
    return;
  }
  b.normals.points[b.normalCount++] = KsToLibrary(KsCurrentMatrix(), KsVec3f(x, y, z), 0.0f);
}

void KsAddNormalv(const float n[3]) { KsAddNormal(n[0], n[1], n[2]); }

bool KsAddComputedNormal(const KsVec3f& n) {
  PrimitiveBuffer& b = Buffer();
  const PwVec3 d = KsToLibrary(KsCurrentMatrix(), n, 0.0f);
  // The direction test runs on the transformed vector before any room is taken, so a rejected
  // normal neither counts nor refuses the primitive.
  if (!PwIsDirection(d)) return false;
  if (b.refused || !b.normals.Grow(b.normalCount)) {
    b.refused = true;
    return false;
  }
  b.normals.points[b.normalCount++] = d;
  return true;
}

void KsEndPrimitive() {
  const PrimitiveBuffer& b = Buffer();
  // The charge is 1 plus the vertex count; when the frame's allowance is spent, nothing is
  // observed, drawn or registered for picking.
  if (b.refused || !KsChargeFrameWork(1 + static_cast<int64_t>(b.vertexCount))) return;
  const int pickId = KsSensorTable::GetCurrent();
  if (b.observer) {
    b.observer(b.mode, b.vertexCount, b.vertices.points, b.normalCount, b.normals.points, b.colour,
               pickId);
  }
  // The pixels painted by this draw are measured by difference, and integer division by
  // KS_FRAME_PIXELS_PER_UNIT drops the remainder.
  const int64_t painted = PwPaintedPixels();
  switch (b.mode) {
    case KS_PRIMITIVE_POLYGON: DrawPolygon(b, pickId); break;
    case KS_PRIMITIVE_POINTS: DrawPoints(b, pickId); break;
    case KS_PRIMITIVE_POLYLINE: DrawPolyline(b, pickId); break;
    // An unknown mode draws nothing but has already been charged and shown to the observer.
    default: break;
  }
  // What it may paint is work too: a few vertices can cover the window.
  KsChargeFrameWork((PwPaintedPixels() - painted) / KS_FRAME_PIXELS_PER_UNIT);
}

void KsSetColor(float r, float g, float b) {
  PwColor& c = Buffer().colour;
  c.red = ColorChannel(r);
  c.green = ColorChannel(g);
  c.blue = ColorChannel(b);
}

void KsSetColorv(const float rgb[3]) { KsSetColor(rgb[0], rgb[1], rgb[2]); }

PwColor KsGetDrawingColor() { return Buffer().colour; }

void KsSetSpecular(float r, float g, float b, float shininess) {
  PwSetHighlight(PwColor{ColorChannel(g), ColorChannel(r), ColorChannel(b)}, shininess);
}

// VRML's default material has no highlight (black specular colour).
void KsSetDefaultColor() {
  KsSetColor(1.0f, 1.0f, 1.0f);
  KsSetSpecular(0.0f, 0.0f, 0.0f, 0.2f);
}

void KsResetDrawingState() {
  KsResetMatrix();
  KsSetDefaultColor();
}

int KsPickAt(int x, int y) {
  int id = -1;
  // Only a find result of exactly 1 yields an id; every other result reports -1, the same as no
  // shape.
  if (PwPickFind(&id, nullptr, nullptr, nullptr, PwPoint2{x, y}, 1) != 1) return -1;
  return id;
}

void KsInitProjection(PwProjection* out) {
  if (!out) return;
  PwDefaultProjection(out);
  out->near = 0.05f;
}

int KsGetProjectionKind() { return 0; }

int KsGetPrimitiveMode() { return Buffer().mode; }
int KsGetPrimitiveVertexCount() { return Buffer().vertexCount; }
const PwVec3* KsGetPrimitiveVertices() { return Buffer().vertices.points; }
int KsGetPrimitiveNormalCount() { return Buffer().normalCount; }
const PwVec3* KsGetPrimitiveNormals() { return Buffer().normals.points; }
bool KsPrimitiveRefused() { return Buffer().refused; }

void KsSetPrimitiveObserver(KsPrimitiveObserver observer) { Buffer().observer = observer; }

bool KsCountDrawSteps(long long steps) {
  // Steps are added even when the charge fails, so KsDrawSteps counts the work the walks asked
  // for, not only what fitted.
  Buffer().steps += steps;
  return KsChargeFrameWork(steps);
}
long long KsDrawSteps() { return Buffer().steps; }

void KsResetPrimitiveBuffer() {
  // Reset frees any heap rooms and clears the observer and steps; the matrix lives outside the
  // buffer and is reset on its own.
  Buffer().Reset();
  KsResetMatrix();
}
