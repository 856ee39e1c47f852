// A viewer on a guarded heap surface with every module it drives reset,
// and scene files written into the test's temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "graphics/formats/eps_output.h"
#include "graphics/formats/model_capture.h"
#include "graphics/guarded_surface.h"
#include "graphics/picking/picking.h"
#include "graphics/zbuffer/image_output.h"
#include "graphics/zbuffer/zbuffer.h"
#include "scenegraph/core/events/scene_clock.h"
#include "scenegraph/core/partition/partition.h"
#include "scenegraph/nodes/bindable/bindable_nodes.h"
#include "scenegraph/nodes/node_library.h"
#include "scenegraph/nodes/node_library_state.h"
#include "scenegraph/nodes/render/primitive_buffer.h"
#include "viewer/viewer.h"

namespace lvtest {

// Writes text byte for byte into the test's temporary folder and returns the path even when the
// file could not be opened, so a later load of it simply fails.
inline std::string WriteTextFile(const std::string& name, const std::string& text) {
  std::string path = testing::TempDir() + name;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f) {
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  return path;
}

// A missing file gives an empty string, which the tests use to check that nothing was written.
inline std::string ReadFileBytes(const std::string& path) {
  std::string out;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return out;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  std::fclose(f);
  return out;
}

class ViewerTest : public testing::Test {
 protected:
  // A 160 x 120 guarded surface and a picking pool of 1 << 18 = 262,144 bytes.
  ViewerTest() : surface(160, 120), pickPool(1 << 18) {}
  void SetUp() override {
    // The node library's state is cleared before registering again, so each test starts from the
    // same registered node types.
    kstest::ResetNodeLibraryState();
    KsRegisterNodeLibrary();
    KsClock::Reset();
    KsSetTessellation(4);
    PwPickReset();
    PwPickSetPool(pickPool.data(), pickPool.size());
    PwImageReset();
    PwEpsResetState();
    PwModelResetState();
    PwZInit();
    // Created last, once every module it drives has been reset.
    viewer = new Viewer();
  }
  void TearDown() override {
    // The viewer is deleted before the modules are reset again; the guard check comes last, after
    // all drawing is done.
    delete viewer;
    viewer = nullptr;
    PwImageReset();
    PwEpsResetState();
    PwModelResetState();
    PwPickReset();
    kstest::ResetNodeLibraryState();
    EXPECT_TRUE(surface.Intact());
  }
  // Loads text written to a file of that name; the viewer's result.
  int Load(const std::string& name, const std::string& text) {
    return viewer->LoadFile(WriteTextFile(name, text).c_str());
  }
  // The bound viewpoint's matrix applied to the origin with w = 1, which gives the camera's
  // position in scene coordinates.
  KsVec3f BoundPosition() const {
    KsMatrix m;
    KsViewpoint::GetBound()->GetMatrix(&m);
    KsVec3f p;
    m.Apply(p, KsVec3f(0, 0, 0), 1.0f);
    return p;
  }

  GuardedSurface surface;
  std::vector<unsigned char> pickPool;
  Viewer* viewer = nullptr;
};

}  // namespace lvtest
