// Start-up of the 3D state, the eye, the light and the lighting switch.
#include "graphics/state3d/image_output_state.h"
#include "graphics/math/pw_math.h"
#include "graphics/primitives/sorted_list.h"
#include "graphics/state3d/state3d.h"
#include "graphics/state3d/state3d_backend.h"
#include "graphics/state3d/state3d_internal.h"

namespace {

// Keeps light_eye in step with light_world under the current eye frame; it runs whenever the eye
// or the light changes, because shading reads only the eye-space copy.
void UpdateEyeLight() {
  PwState3D& s = PwState();
  PwWorldToEye(&s.light_eye, &s.light_world);
}

// What the eye's frame gives the shading: the light and the viewer's
// direction.
void UpdateEyeTerms() {
  PwState3D& s = PwState();
  UpdateEyeLight();
  static const PwVec3 kToViewer = {0.0f, 0.0f, -1.0f};
  PwFrameUnrotate(&s.to_viewer, &s.eye, &kToViewer);
}

}  // namespace

// The lambda builds the state once, on first call, so code that runs before PwStart3D still finds
// an eye at the zero pose, a light and a parallel distance; these values repeat the ones PwStart3D
// sets.
PwState3D& PwState() {
  static PwState3D state = [] {
    PwState3D s{};
    s.parallel_distance = 128.0f;
    s.light_world = {0.0f, 10000.0f, -5000.0f};
    s.light_eye = s.light_world;
    s.to_viewer = {0.0f, 0.0f, -1.0f};
    PwFrameFromPose(&s.eye, PwZeroPose());
    s.model = s.combined = s.shadow = s.eye;
    return s;
  }();
  return state;
}

const PwPose* PwZeroPose() {
  static const PwPose zero = {0.0f, 0.0f, 0.0f, 0, 0, 0};
  return &zero;
}

// Gives the main scratch pool its memory (PwReset3D passes null and 0) and returns every per-frame
// setting to its start value. The eye terms are recomputed last because they read the eye frame
// and the light set just above.
void PwStart3D(void* base, std::size_t size) {
  PwState3D& s = PwState();
  s.pools[0] = {size, 0, static_cast<unsigned char*>(base)};
  s.flush_room = 0;
  s.temp_pool = 0;
  s.left_out = 0;
  s.projection_mode = 0;
  s.lighting = 0;
  s.highlight = 0;
  s.model_tinted = 0;
  s.parallel_distance = 128.0f;
  PwSortedClear();
  PwFrameFromPose(&s.eye, PwZeroPose());
  s.model = s.combined = s.shadow = s.eye;
  s.depth = 0;
  s.light_world = {0.0f, 10000.0f, -5000.0f};
  UpdateEyeTerms();
}

// Empties the second and third pools, the projection and the view slopes, which PwStart3D leaves
// alone, then starts again with no main pool memory.
void PwReset3D() {
  PwState3D& s = PwState();
  s.pools[1] = {0, 0, nullptr};
  s.pools[2] = {0, 0, nullptr};
  s.projection = PwProjection{};
  s.slope_left = s.slope_right = s.slope_top = s.slope_bottom = 0.0f;
  PwStart3D(nullptr, 0);
}

void PwSetLighting(int on) {
  // Values other than 0 and 1 are ignored, so the backend hears only of a real setting.
  if (on == 0 || on == 1) {
    PwState().lighting = on;
    PwBackendSetLighting();
  }
}

int PwGetLighting() { return PwState().lighting; }

void PwSetEye(const PwPose* pose) {
  PwState3D& s = PwState();
  PwFrameFromPose(&s.eye, pose);
  UpdateEyeTerms();
  // A new eye begins a new frame: the scratch pools and the sorted list kept for the old eye are
  // dropped. When image output is active, its light and depth buffer follow the eye too.
  PwScratchNewFrame();
  PwSortedClear();
  PwResetFrame();
  if (PwImageIsActive()) {
    PwImageSetLight();
    PwImageClearDepth();
  }
  PwBackendSetEye();
}

void PwSetLight(const PwVec3* world_position) {
  // The world position is stored first, so UpdateEyeLight and the image output read the new light.
  PwState().light_world = *world_position;
  UpdateEyeLight();
  if (PwImageIsActive()) PwImageSetLight();
  PwBackendSetLight(world_position);
}

const PwFrame* PwGetEyeFrame() { return &PwState().eye; }
const PwVec3* PwGetLightWorld() { return &PwState().light_world; }
const PwVec3* PwGetLightEye() { return &PwState().light_eye; }

// World points need only the inverse of the eye frame, while model points go through the combined
// frame.
void PwWorldToEye(PwVec3* out, const PwVec3* world) { PwFrameUnapply(out, &PwState().eye, world); }

void PwModelToEye(PwVec3* out, const PwVec3* model) {
  PwFrameApply(out, &PwState().combined, model);
}

// Directions take only the rotation of the combined frame, with no translation.
void PwModelDirToEye(PwVec3* out, const PwVec3* model) {
  PwFrameRotate(out, &PwState().combined, model);
}
