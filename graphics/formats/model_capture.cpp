// Capturing the frame's polygons and lines: each call adds its vertices,
// normals and faces, or, when memory runs out, leaves the lists exactly as
// they were.
#include "graphics/formats/model_capture.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "graphics/files/pw_alloc.h"
#include "graphics/formats/model_capture_internal.h"
#include "graphics/geometry/polygon_geometry.h"
#include "graphics/state3d/model_capture_state.h"
#include "graphics/math/pw_math.h"
#include "graphics/math/vec_inline.h"
#include "graphics/state3d/state3d.h"

namespace {

// This is a test hook set by PwModelFailAllocationsAfter. At -1, every allocation through
// PwCaptureRealloc goes ahead; at n >= 0, n more succeed and then each one fails.
int g_allocations_left = -1;

int ClampChannel(int c) { return c < 0 ? 0 : (c > 255 ? 255 : c); }

bool GrowFaces(PwCapture& c, int more) {
  if (c.face_count + more <= c.face_capacity) return true;
  // Growth stops once capacity passes 1 << 27. With one face added per call, capacity therefore
  // tops out at 1 << 28.
  if (c.face_capacity > (1 << 27)) return false;
  // Capacity starts at 256 and doubles until the new total fits; for example, the 257th face takes
  // it to 512.
  int capacity = c.face_capacity == 0 ? 256 : c.face_capacity * 2;
  while (capacity < c.face_count + more) capacity *= 2;
  auto* faces = static_cast<PwCapturedFace*>(
      PwCaptureRealloc(c.faces, sizeof(PwCapturedFace) * static_cast<std::size_t>(capacity)));
  if (faces == nullptr) return false;
  c.faces = faces;
  c.face_capacity = capacity;
  return true;
}

bool GrowIndices(PwCapture& c, long long more) {
  if (c.index_count + more <= c.index_capacity) return true;
  // The total is capped at 1 << 28 indices. Because capacity is 1024 times a power of two, it
  // never passes that cap, so it fits back into int.
  if (c.index_count + more > (1 << 28)) return false;
  long long capacity = c.index_capacity == 0 ? 1024 : c.index_capacity * 2LL;
  while (capacity < c.index_count + more) capacity *= 2;
  auto* indices = static_cast<int*>(
      PwCaptureRealloc(c.indices, sizeof(int) * static_cast<std::size_t>(capacity)));
  if (indices == nullptr) return false;
  c.indices = indices;
  c.index_capacity = static_cast<int>(capacity);
  return true;
}

// The lists' sizes before a call, to go back to when it fails.
struct Undo {
  int vertices, normals, faces, indices;
  Undo() {
    const PwCapture& c = PwCaptureState();
    vertices = c.vertices.count;
    normals = c.normals.count;
    faces = c.face_count;
    indices = c.index_count;
  }
  // Points merged by the failed call are dropped by truncating back to the saved counts. Returning
  // 0 lets callers pass this straight back as their failure status.
  int Fail() const {
    PwCapture& c = PwCaptureState();
    PwCapturedPointsTruncate(&c.vertices, vertices);
    PwCapturedPointsTruncate(&c.normals, normals);
    c.face_count = faces;
    c.index_count = indices;
    return 0;
  }
};

// Appends a face whose vertices (and normals) are merged from eye space;
// reversed, vertex i and its normal go to position count - 1 - i. normals
// holds normal_count entries (0, 1 or count).
bool AddFace(int kind, int count, const PwVec3* points, int flag, int normal_count,
             const PwVec3* normals, bool reversed, PwColor colour) {
  PwCapture& c = PwCaptureState();
  // Room for the face and all its indices is secured first, so the writes below stay within
  // capacity. A failed grow leaves every list unchanged.
  if (!GrowFaces(c, 1) || !GrowIndices(c, static_cast<long long>(count) + normal_count)) {
    return false;
  }
  PwCapturedFace face;
  face.kind = kind;
  face.green = ClampChannel(colour.green);
  face.red = ClampChannel(colour.red);
  face.blue = ClampChannel(colour.blue);
  face.vertex_count = count;
  // The face's vertex indices, followed by its normal indices, are laid out contiguously at the
  // current end of the shared index array.
  face.vertex_start = c.index_count;
  face.normal_count = normal_count;
  face.normal_start = c.index_count + count;
  face.written = 0;
  for (int i = 0; i < count; ++i) {
    const int from = reversed ? count - 1 - i : i;
    // PwModelVertex merges equal points, so a repeated point reuses its index. A negative result
    // aborts the face; indices already written past index_count are not yet counted, and the
    // caller's Undo drops merged points.
    const int v = PwModelVertex(points[from], flag);
    if (v < 0) return false;
    c.indices[face.vertex_start + i] = v;
  }
  for (int i = 0; i < normal_count; ++i) {
    // A single face normal stays where it is; only per-vertex normals follow the reversed vertex
    // order.
    const int from = reversed && normal_count == count ? count - 1 - i : i;
    const int n = PwModelNormal(normals[from]);
    if (n < 0) return false;
    c.indices[face.normal_start + i] = n;
  }
  // The counts advance only after every index has been written, so each early return above leaves
  // them as they were.
  c.index_count += count + normal_count;
  c.faces[c.face_count++] = face;
  return true;
}

// The primitives hand geometry over before they test it: a face with a
// coordinate that is not a number would write "nan" into the model file,
// which no reader takes, so such faces are left out.
bool Usable(int count, const PwVec3* points) {
  // Callers treat unusable geometry as skipped rather than failed, and return 1 without adding
  // anything.
  return count >= 1 && points != nullptr && count <= (1 << 24) && PwAllFinite(count, points);
}

}  // namespace

PwCapture& PwCaptureState() {
  static PwCapture capture;
  return capture;
}

void* PwCaptureRealloc(void* block, std::size_t bytes) {
  // A zero-byte request frees the block and returns null without using up the test budget.
  if (bytes == 0) {
    PwFree(block);
    return nullptr;
  }
  if (g_allocations_left == 0) return nullptr;
  if (g_allocations_left > 0) --g_allocations_left;
  return PwResize(block, bytes);
}

void PwModelFailAllocationsAfter(int n) { g_allocations_left = n < 0 ? -1 : n; }

int PwModelBegin(const char* path) {
  PwModelFree();
  PwCapture& c = PwCaptureState();
  c.path[0] = '\0';
  c.path_too_long = 0;
  const std::size_t len = path != nullptr ? std::strlen(path) : 0;
  // A path that does not fit is not truncated: path stays empty and path_too_long is set.
  if (len >= sizeof c.path) {
    c.path_too_long = 1;
  } else if (len > 0) {
    std::memcpy(c.path, path, len + 1);
  }
  // Mode 0 is the plain model; PwSrfBegin and PwVrml2Begin call this and then set mode 1 or 2.
  c.offset = {0, 0, 0};
  c.mode = 0;
  PwModelSetActive(1);
  return 1;
}

int PwSrfBegin(const char* path) {
  PwModelBegin(path);
  PwCaptureState().mode = 1;
  return 1;
}

int PwVrml2Begin(const char* path) {
  PwModelBegin(path);
  PwCaptureState().mode = 2;
  return 1;
}

void PwModelSetOffset(PwVec3 offset) { PwCaptureState().offset = offset; }
void PwSrfSetOffset(PwVec3 offset) { PwModelSetOffset(offset); }

int PwModelVertex(PwVec3 point, int flag) {
  PwCapture& c = PwCaptureState();
  PwVec3 world;
  // The point is taken from eye space to world space through the eye frame, and the capture offset
  // is added before merging with earlier vertices of the same flag.
  PwFrameApply(&world, PwGetEyeFrame(), &point);
  world.x += c.offset.x;
  world.y += c.offset.y;
  world.z += c.offset.z;
  return PwCapturedPointsMerge(&c.vertices, world, flag);
}

int PwModelNormal(PwVec3 normal) {
  PwVec3 world;
  // Normals are only rotated: neither the frame's translation nor the capture offset applies to
  // them.
  PwFrameRotate(&world, PwGetEyeFrame(), &normal);
  return PwCapturedPointsMerge(&PwCaptureState().normals, world, 0);
}

int PwModelPolygonTwoSided(int count, const PwVec3* points, PwColor colour) {
  if (!Usable(count, points)) return 1;
  const Undo undo;
  // Two faces with opposite windings make the polygon visible from both sides. If the second face
  // fails, Undo also removes the first.
  if (!AddFace(0, count, points, 0, 0, nullptr, false, colour) ||
      !AddFace(0, count, points, 0, 0, nullptr, true, colour)) {
    return undo.Fail();
  }
  return 1;
}

int PwModelPolygon(int count, const PwVec3* points, PwVec3 normal, PwColor colour) {
  if (!Usable(count, points) || !PwFinite(normal)) return 1;
  const Undo undo;
  // When PwWinding returns 2, the given vertex order is stored; any other result stores it
  // reversed.
  const bool keep = PwWinding(count, points, &normal) == 2;
  if (!AddFace(0, count, points, 0, 1, &normal, !keep, colour)) return undo.Fail();
  return 1;
}

int PwModelSmoothPolygonN(int count, const PwVec3* points, const PwVec3* normals, PwVec3 normal,
                          PwColor colour) {
  if (!Usable(count, points) || normals == nullptr || !PwAllFinite(count, normals)) return 1;
  const Undo undo;
  const bool keep = PwWinding(count, points, &normal) == 2;
  // Flag 1 marks these vertices for merging separately from flag-0 vertices, and each vertex gets
  // its own normal.
  if (!AddFace(0, count, points, 1, count, normals, !keep, colour)) return undo.Fail();
  return 1;
}

int PwModelSmoothPolygon(int count, const PwVec3* points, const PwVec3* normals, PwColor colour) {
  if (!Usable(count, points) || normals == nullptr || !PwAllFinite(count, normals)) return 1;
  PwVec3 sum = {0, 0, 0};
  for (int i = 0; i < count; ++i) {
    sum.x += normals[i].x;
    sum.y += normals[i].y;
    sum.z += normals[i].z;
  }
  // The face normal is the sum of the vertex normals, normalized only when its squared length
  // exceeds 0.0001; a shorter sum is passed on as it is.
  if (sum.x * sum.x + sum.y * sum.y + sum.z * sum.z > 0.0001f) PwNormalize(&sum, &sum);
  return PwModelSmoothPolygonN(count, points, normals, sum, colour);
}

int PwModelLine(PwVec3 p0, PwVec3 p1, PwColor colour) {
  const PwVec3 ends[2] = {p0, p1};
  if (!PwAllFinite(2, ends)) return 1;
  const Undo undo;
  // A line is stored as a kind-1 face of two vertices without normals.
  if (!AddFace(1, 2, ends, 0, 0, nullptr, false, colour)) return undo.Fail();
  return 1;
}

// Points are accepted and dropped; nothing is captured.
int PwModelPoint(PwVec3, PwColor) { return 1; }

void PwModelFree() {
  PwCapture& c = PwCaptureState();
  PwCapturedPointsFree(&c.vertices);
  PwCapturedPointsFree(&c.normals);
  // These calls go through PwCaptureRealloc with 0 bytes, which frees; the pointers are nulled
  // below.
  PwCaptureRealloc(c.faces, 0);
  PwCaptureRealloc(c.indices, 0);
  c.faces = nullptr;
  c.indices = nullptr;
  c.face_count = c.face_capacity = 0;
  c.index_count = c.index_capacity = 0;
}

void PwModelResetState() {
  PwModelFree();
  // After the lists are freed, the whole capture, including path, offset and mode, is reset, and
  // the failure hook is disarmed.
  PwCaptureState() = PwCapture();
  g_allocations_left = -1;
  PwModelSetActive(0);
}

int PwModelVertexCount() { return PwCaptureState().vertices.count; }
int PwModelNormalCount() { return PwCaptureState().normals.count; }
int PwModelFaceCount() { return PwCaptureState().face_count; }

namespace {

int GetRecord(const PwCapturedPoints& list, int i, PwVec3* out, int* flag) {
  if (i < 0 || i >= list.count) return 0;
  const PwCapturedVertex& r = list.records[i];
  if (out != nullptr) *out = {r.x, r.y, r.z};
  if (flag != nullptr) *flag = r.flag;
  return 1;
}

}  // namespace

int PwModelGetVertex(int i, PwVec3* out, int* flag) {
  return GetRecord(PwCaptureState().vertices, i, out, flag);
}

int PwModelGetNormal(int i, PwVec3* out) {
  return GetRecord(PwCaptureState().normals, i, out, nullptr);
}

int PwModelGetFace(int i, int* kind, PwColor* colour, int* vertex_count, const int** vertices,
                   int* normal_count, const int** normals) {
  const PwCapture& c = PwCaptureState();
  if (i < 0 || i >= c.face_count) return 0;
  const PwCapturedFace& f = c.faces[i];
  if (kind != nullptr) *kind = f.kind;
  if (colour != nullptr) *colour = {f.green, f.red, f.blue};
  if (vertex_count != nullptr) *vertex_count = f.vertex_count;
  // These pointers point into the shared index array, so the next capture call that grows it can
  // move the array and invalidate them.
  if (vertices != nullptr) *vertices = c.indices + f.vertex_start;
  if (normal_count != nullptr) *normal_count = f.normal_count;
  if (normals != nullptr) *normals = c.indices + f.normal_start;
  return 1;
}
