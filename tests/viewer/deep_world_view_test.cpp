// A world as deep as the depth bound, by text or through USE, opened,
// drawn and exported by the viewer as the user meets it; one deeper is told
// as too deep, never as a bracket, a full disk or a folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "scenegraph/core/diagnostics_capture.h"
#include "scenegraph/core/node_depth.h"
#include "scenegraph/core/reading/read_errors.h"
#include "tests/bench/bounded_worlds.h"
#include "viewer/failure_reports.h"
#include "viewer/scene_export.h"
#include "viewer_fixture.h"

namespace {

using lvtest::ViewerTest;

class DeepWorldViewTest : public ViewerTest {
 protected:
  // Pixels of the last frame that are not the background's.
  int Covered() const {
    const unsigned int background = surface.At(0, 0);
    int n = 0;
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 160; ++x) n += surface.At(x, y) != background;
    return n;
  }
  // The read-error box as the viewer shows it, "" for none.
  std::string ReadBox(const std::string& path) {
    char text[kViewerReportSize];
    return ViewerReadErrorText(viewer->GetScene()->GetReadErrors(), path.c_str(), text,
                               viewer->GetSceneTooDeep()) == 1
               ? std::string(text)
               : "";
  }
};

TEST_F(DeepWorldViewTest, AWorldAsDeepAsTheBoundOpensDrawsAndExports) {
  const std::string deeper =
      "Nodes nested deeper than " + std::to_string(KS_MAX_NODE_DEPTH) + " levels were left out";
  struct Case {
    const char* name;
    int levels;
    bool throughUse;
    bool whole;
  } cases[] = {
      {"text", 5000, false, true},
      {"use", 5000, true, true},
      {"text_past", KS_MAX_NODE_DEPTH + 1, false, false},
      {"use_past", KS_MAX_NODE_DEPTH + 1, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = lvtest::WriteTextFile(
        std::string("deep_") + c.name + ".wrl", lvbench::DeepRedBoxWorld(c.levels, c.throughUse));
    kstest::DiagnosticsCapture capture;
    ASSERT_EQ(viewer->LoadFile(path.c_str()), 1);
    viewer->Render();
    const std::string box = ReadBox(path);
    // Never a bracket: every bracket of these files matches.
    EXPECT_EQ(box.find("bracket"), std::string::npos) << box;
    if (!c.whole) {
      // By text the read says where; through USE the depth has no line.
      EXPECT_NE(box.find(deeper + (c.throughUse ? "." : " (the first at line")), std::string::npos)
          << box;
      EXPECT_EQ(Covered(), 0);
      continue;
    }
    EXPECT_EQ(box, "");
    EXPECT_GT(Covered(), 500);

    // Exported and opened again: drawn as before, nothing told.
    const std::string out = testing::TempDir() + std::string("deep_out_") + c.name + ".wrl";
    std::remove(out.c_str());
    ASSERT_EQ(viewer->SetPendingExport(kViewerExportWrl, out.c_str(), 0, 0), 1);
    capture.Take();  // only what follows is checked
    viewer->Render();
    EXPECT_EQ(capture.Take(), "");
    EXPECT_EQ(viewer->GetLastWriteResult(), 0);
    char failed[kViewerPathSize];
    EXPECT_EQ(viewer->TakeFailedExport(failed), kViewerExportNone);
    ASSERT_EQ(viewer->LoadFile(out.c_str()), 1);
    viewer->Render();
    EXPECT_EQ(capture.Take(), "");
    EXPECT_EQ(ReadBox(out), "");
    EXPECT_GT(Covered(), 500);
    std::remove(out.c_str());
  }
}

// A scene deeper than the bound cannot be written whole (routes can build
// one, and a chain through USE inside a PROTO's body writes out as deep as
// it goes): the export is refused, told as too deep, and the old file kept.
TEST_F(DeepWorldViewTest, AnExportTooDeepToWriteIsToldAsTooDeep) {
  std::string t = "#VRML V2.0 utf8\nPROTO Chain [ ] {\nCollision {\nproxy Group { children [\n";
  t += "DEF L0 Shape { geometry Box { } }\n";
  const int length = KS_MAX_NODE_DEPTH + 10;
  for (int i = 1; i < length; ++i)
    t += "DEF L" + std::to_string(i) + " Group { children USE L" + std::to_string(i - 1) + " }\n";
  t += "] }\nchildren [ USE L" + std::to_string(length - 1) + " ]\n}\n}\nChain { }\n";
  kstest::DiagnosticsCapture quiet;
  ASSERT_EQ(Load("deep_chain.wrl", t), 1);
  EXPECT_EQ(viewer->GetSceneTooDeep(), 1);
  const std::string out = lvtest::WriteTextFile("deep_chain_out.wrl", "the old file");
  ASSERT_EQ(viewer->SetPendingExport(kViewerExportWrl, out.c_str(), 0, 0), 1);
  viewer->Render();
  EXPECT_EQ(viewer->GetLastWriteResult(), kViewerWriteTooDeep);
  char failed[kViewerPathSize];
  EXPECT_EQ(viewer->TakeFailedExport(failed), kViewerExportWrl);
  EXPECT_EQ(lvtest::ReadFileBytes(out), "the old file");

  char text[kViewerReportSize];
  ViewerExportTooDeepText(out.c_str(), text);
  EXPECT_EQ(std::string(text),
            "The file could not be written:\n" + out + "\n\nThe scene nests deeper than " +
                std::to_string(KS_MAX_NODE_DEPTH) + " levels, which a file cannot hold.");
  // A folder that cannot be written is still told as one.
  const std::string bad = testing::TempDir() + "no_such_dir/deep.wrl";
  ASSERT_EQ(viewer->SetPendingExport(kViewerExportWrl, bad.c_str(), 0, 0), 1);
  viewer->Render();
  EXPECT_EQ(viewer->GetLastWriteResult(), kViewerWriteFailed);
}

}  // namespace
