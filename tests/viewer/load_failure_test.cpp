// What the user is told when a file does not load or loads with errors:
// the exact text of the box, through the real reader and viewer.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "graphics/software/text_output.h"
#include "scenegraph/core/diagnostics_capture.h"
#include "scenegraph/core/memory/heap_count.h"
#include "scenegraph/core/partition/read_context.h"
#include "scenegraph/core/reading/local_heap.h"
#include "viewer/failure_reports.h"
#include "viewer/header_check.h"
#include "tests/bench/route_lattice.h"
#include "viewer_fixture.h"

namespace {

using lvtest::ViewerTest;
using lvtest::WriteTextFile;

const char kBox[] = "#VRML V2.0 utf8\nShape { geometry Box { } }\n";

// The read-error box for a file, "" when there is none.
std::string BoxFor(const KsReadErrors& errors, const std::string& path) {
  char text[kViewerReportSize];
  return ViewerReadErrorText(errors, path.c_str(), text) == 1 ? std::string(text) : "";
}

TEST_F(ViewerTest, TheReadErrorBoxSaysWhatWasSkippedAndWhereTheRestWasLost) {
  const std::string head = "The file has errors, and some of it was not loaded:\n";
  struct Case {
    const char* name;
    const char* body;  // after the header line
    const char* told;  // after the box's first two lines; "" for no box
  } cases[] = {
      {"clean", "Group { }\nShape { geometry Box { } }\n", ""},
      // A bad word at the end of its line is on that line.
      {"word_ends_line", "Group { }\nFoo\n{ }\n", "\nStatements skipped: 1 (the first at line 3)."},
      {"two_errors", "Foo { }\nGroup { }\nUSE NONE\n",
       "\nStatements skipped: 3 (the first at line 2)."},
      // A stray '}' ends reading: the rest is not counted but told.
      {"stray_close", "Group { }\nGroup { }\n}\nShape { }\nShape { }\nShape { }\n",
       "\nThe rest of the file, from line 4 on, was not read: a bracket there does not match."},
      {"stray_after_error", "Foo { }\n]\nGroup { }\n",
       "\nStatements skipped: 1 (the first at line 2).\n"
       "The rest of the file, from line 3 on, was not read: a bracket there does not match."},
      {"cut_in_a_node", "Group { }\nTransform {\n children [\n Shape { }\n",
       "\nThe rest of the file, from line 3 on, was not read: a bracket there does not match."},
      {"def_at_end", "Group { }\nGroup { children [ DEF A ] }\nDEF B\n",
       "\nStatements skipped: 2 (the first at line 3)."},
  };
  for (const Case& c : cases) {
    const std::string path = WriteTextFile(std::string("box_") + c.name + ".wrl",
                                           std::string("#VRML V2.0 utf8\n") + c.body);
    kstest::DiagnosticsCapture quiet;
    ASSERT_EQ(viewer->LoadFile(path.c_str()), 1) << c.name;
    const std::string want = c.told[0] ? head + path + "\n" + c.told : "";
    EXPECT_EQ(BoxFor(viewer->GetScene()->GetReadErrors(), path), want) << c.name;
  }
}

TEST_F(ViewerTest, AFileThatDoesNotLoadSaysWhyAndKeepsTheScene) {
  ASSERT_EQ(Load("kept.wrl", kBox), 1);
  KsPartition* scene = viewer->GetScene();
  const std::string folder = testing::TempDir();
  // A shared temporary folder may hold anything: make sure this name is missing.
  const std::string missing = folder + "lv_load_failure_missing.wrl";
  std::remove(missing.c_str());
  struct Case {
    std::string path;
    const char* why;
  } cases[] = {
      {missing, "The file was not found."},
      {folder.substr(0, folder.size() - 1),
       "This is not a regular file (a folder, a device or a pipe)."},
      {"NUL", "This is not a regular file (a folder, a device or a pipe)."},
      {folder + "COM1", "This is not a regular file (a folder, a device or a pipe)."},
  };
  for (const Case& c : cases) {
    kstest::DiagnosticsCapture quiet;
    EXPECT_EQ(viewer->LoadFile(c.path.c_str()), 0) << c.path;
    EXPECT_EQ(viewer->GetScene(), scene) << c.path;
    char text[kViewerReportSize];
    ViewerLoadFailureText(viewer->GetLoadFailure(), c.path.c_str(), text);
    EXPECT_EQ(std::string(text), "LOAD FAILED\n" + c.path + "\n\n" + c.why);
  }
}

// First lines, with and without a UTF-8 byte order mark before them: the
// box the Open dialog shows for each (the three lines joined by '|') and
// whether it loads the file; and what a load from the command line or a
// drop does, which checks no header and reads the file as it is.
TEST_F(ViewerTest, OnlyTheOpenDialogChecksTheHeaderAndTheMarkPassesBoth) {
  const std::string notVrml2 =
      "Unknown Format.|This is not a VRML 2.0 file:|  its first line is not #VRML V2.0.";
  const std::string v1Box =
      "Specified file is VRML V1.0|This program supports VRML V2.0 only.|Does not support VRML "
      "V1.0";
  const std::string v3Box =
      "Unknown version of VRML.|This program attempts to read it.|But it may fail.";
  const std::string bom = "\xEF\xBB\xBF";
  std::string random;
  for (int i = 0; i < 4096; ++i) random += static_cast<char>((i * 7919 + 13) % 251);
  struct Case {
    const char* name;
    std::string bytes;
    std::string open_box;  // "" for none
    int opens;             // the Open dialog goes on to load it
    int roots;             // root nodes read; -1: not counted (garbage)
    int quiet;             // 1: the reader reports nothing
  } cases[] = {
      {"v2", "#VRML V2.0 utf8\nGroup { }\n", "", 1, 1, 1},
      {"lower_case", "#vrml v2.0 utf8\nGroup { }\n", "", 1, 1, 1},
      {"v3", "#VRML V3.0 utf8\nGroup { }\n", v3Box, 1, 1, 1},
      {"v1", "#VRML V1.0 ascii\nSeparator { }\n", v1Box, 0, 0, 0},
      {"empty", "", "The file is empty.", 0, 0, 1},
      {"random", random, notVrml2, 0, -1, 0},
      {"gzip", std::string("\x1f\x8b\x08\x00\x00\x00", 6),
       "Unknown Format.|REMARK:|  This program cannot read compressed VRML.", 0, 0, 0},
      {"blank_first_line", "\n#VRML V2.0 utf8\nGroup { }\n", notVrml2, 0, 1, 1},
      {"no_header", "Shape { geometry Box { } }\n", notVrml2, 0, 1, 1},
      {"nul_first", std::string("\0#VRML V2.0 utf8\nGroup { }\n", 27), notVrml2, 0, 1, 1},
      {"ctrl_z_first", "\x1a#VRML V2.0 utf8\n", notVrml2, 0, -1, 0},
      {"bom", bom + "#VRML V2.0 utf8\nGroup { }\n", "", 1, 1, 1},
      {"bom_crlf", bom + "#VRML V2.0 utf8\r\nGroup { }\r\n", "", 1, 1, 1},
      {"bom_lower_case", bom + "#vrml v2.0 utf8\nGroup { }\n", "", 1, 1, 1},
      {"bom_v3", bom + "#VRML V3.0 utf8\nGroup { }\n", v3Box, 1, 1, 1},
      {"bom_v1", bom + "#VRML V1.0 ascii\nSeparator { }\n", v1Box, 0, 0, 0},
      {"bom_gzip", bom + std::string("\x1f\x8b\x08\x00", 4),
       "Unknown Format.|REMARK:|  This program cannot read compressed VRML.", 0, -1, 0},
      {"bom_only", bom, "The file is empty.", 0, 0, 1},
      {"bom_no_header", bom + "Shape { geometry Box { } }\n", notVrml2, 0, 1, 1},
      // One mark is passed over, not two.
      {"two_boms", bom + bom + "#VRML V2.0 utf8\nGroup { }\n", notVrml2, 0, -1, 0},
  };
  for (const Case& c : cases) {
    const std::string path = WriteTextFile(std::string("hdr_") + c.name + ".wrl", c.bytes);
    const ViewerHeaderVerdict v = ViewerCheckHeaderFile(path.c_str());
    std::string told;
    for (int i = 0; i < v.line_count; ++i) told += (i ? "|" : "") + std::string(v.lines[i]);
    EXPECT_EQ(told, c.open_box) << c.name;
    EXPECT_EQ(v.load, c.opens) << c.name;

    kstest::DiagnosticsCapture capture;
    const int loaded = viewer->LoadFile(path.c_str());
    const std::string err = capture.Take();
    EXPECT_EQ(loaded, 1) << c.name;
    ASSERT_NE(viewer->GetScene(), nullptr) << c.name;
    if (c.roots >= 0) {
      EXPECT_EQ(viewer->GetScene()->GetNodeCount(), c.roots) << c.name;
    }
    if (c.quiet) {
      EXPECT_EQ(err, "") << c.name;
    }
  }
}

TEST(LoadFailureText, EveryCauseHasItsOwnWords) {
  struct Case {
    KsReadFailure failure;
    int line;
    const char* why;
  } cases[] = {
      {kKsReadCannotOpen, 0,
       "The file cannot be read. Check that it may be read and is not in use."},
      {kKsReadNotVrml2, 0, "The file is not VRML 2.0."},
      {kKsReadEmpty, 0, "The file is empty."},
      {kKsReadTooLarge, 0, "The file is too large for the memory available."},
      {kKsReadTooLarge, 12,
       "The file is too large for the memory available (reading stopped at line 12)."},
      {kKsReadTooComplex, 0,
       "The file is too complex for its size: reading it asks for more work than it may."},
  };
  for (const Case& c : cases) {
    KsReadErrors e;
    e.failure = c.failure;
    e.failureLine = c.line;
    char text[kViewerReportSize];
    ViewerLoadFailureText(e, "C:\\w\\a.wrl", text);
    EXPECT_EQ(std::string(text), std::string("LOAD FAILED\nC:\\w\\a.wrl\n\n") + c.why);
  }
}

TEST_F(ViewerTest, AFileTooLargeForMemoryFailsTheLoadAndTheViewerGoesOn) {
  ASSERT_EQ(Load("kept.wrl", kBox), 1);
  KsPartition* scene = viewer->GetScene();
  std::string big = "#VRML V2.0 utf8\nGroup { children [\n";
  for (int i = 0; i < 40000; ++i) big += "Shape { geometry Box { } }\n";
  big += "] }\n";
  const std::string path = WriteTextFile("big.wrl", big);
  // The word tree may have two blocks: a 32-bit process out of address space.
  KsSetLocalHeapLimit(2 * KsLocalHeap::kBlockSize);
  kstest::DiagnosticsCapture capture;
  const int loaded = viewer->LoadFile(path.c_str());
  const std::string err = capture.Take();
  KsResetReads();
  EXPECT_EQ(loaded, 0);
  EXPECT_EQ(err, "Local Heap Allocation Error!!\n");
  EXPECT_EQ(KsLocalHeapBytes(), 0u);  // what it read is freed
  EXPECT_EQ(viewer->GetScene(), scene);
  const KsReadErrors& failure = viewer->GetLoadFailure();
  EXPECT_EQ(failure.failure, kKsReadTooLarge);
  char text[kViewerReportSize];
  ViewerLoadFailureText(failure, path.c_str(), text);
  EXPECT_EQ(std::string(text), "LOAD FAILED\n" + path +
                                   "\n\nThe file is too large for the memory available "
                                   "(reading stopped at line " +
                                   std::to_string(failure.failureLine) + ").");
  EXPECT_GT(failure.failureLine, 3);
  // The viewer goes on: it draws its scene, and the file loads when memory allows.
  viewer->Render();
  EXPECT_EQ(viewer->LoadFile(path.c_str()), 1);
}

// Memory running out just after the read, while the scene is prepared (a
// 32-bit process meets it long before the machine does), does not end the
// program: the new scene is dropped, the load fails as too large, and the
// window shows no file. The next file loads.
std::string& Written() {
  static std::string text;
  return text;
}
void RecordText(int, int, const char* text, PwColor) { Written() += text; }

int g_largeBlocksToFail = 0;
// Fails the next large block asked for by a throwing allocation (what the
// read makes is small or asked for without throwing).
bool FailALargeThrowingBlock(std::size_t size, bool throwing) {
  if (!throwing || size < 64 * 1024 || g_largeBlocksToFail == 0) return false;
  --g_largeBlocksToFail;
  return true;
}

TEST_F(ViewerTest, MemoryRunningOutWhilePreparingASceneDropsItAndTheViewerGoesOn) {
  ASSERT_EQ(Load("kept.wrl", kBox), 1);
  // Nodes alive outside any scene (the examiner's viewpoint) besides the
  // kept scene's shape and box, which the new scene replaces.
  const int alive = KsNode::GetConstructedCount() - KsNode::GetDestroyedCount() - 2;
  // Viewpoints in one group: the read makes no large block through a
  // throwing allocation; preparing the scene makes lists of them that do.
  std::string many = "#VRML V2.0 utf8\nGroup { children [\n";
  for (int i = 0; i < 20000; ++i) many += "Viewpoint { description \"v\" }\n";
  many += "] }\n";
  const std::string path = WriteTextFile("many_viewpoints.wrl", many);
  kstest::DiagnosticsCapture capture;
  g_largeBlocksToFail = 1;
  KsSetHeapVeto(FailALargeThrowingBlock);
  const int loaded = viewer->LoadFile(path.c_str());
  const std::string err = capture.Take();
  KsSetHeapVeto(nullptr);
  EXPECT_EQ(g_largeBlocksToFail, 0);
  EXPECT_EQ(loaded, 0);
  EXPECT_EQ(err, "Viewer\n  Out of memory: the scene is closed.\n");
  EXPECT_EQ(viewer->GetScene(), nullptr);
  EXPECT_EQ(viewer->GetLoadFailure().failure, kKsReadTooLarge);
  EXPECT_EQ(KsNode::GetConstructedCount() - KsNode::GetDestroyedCount(), alive);
  // The window says no file is open.
  Written().clear();
  PwSetTextOutput(RecordText);
  viewer->Render();
  PwSetTextOutput(nullptr);
  EXPECT_EQ(Written(), "NO FILE IS OPENED.");
  EXPECT_EQ(viewer->LoadFile(path.c_str()), 1);
  EXPECT_NE(viewer->GetScene(), nullptr);
}

int g_throwingToFail = 0;
// Fails the next allocation that would throw, whatever its size.
bool FailAThrowingAllocation(std::size_t, bool throwing) {
  if (!throwing || g_throwingToFail == 0) return false;
  --g_throwingToFail;
  return true;
}

// Memory running out in a frame (an interpolator's blend, a delivery) does
// not end the program either: the scene is dropped and the window shows no
// file, with no box (no open is under way), and a file opens afterwards.
TEST_F(ViewerTest, MemoryRunningOutInAFrameDropsTheSceneAndTheViewerGoesOn) {
  const int alive = KsNode::GetConstructedCount() - KsNode::GetDestroyedCount();
  ASSERT_EQ(Load("lattice.wrl", lvbench::RouteLattice(10, 3)), 1);
  viewer->Tick(0.1);
  kstest::DiagnosticsCapture capture;
  g_throwingToFail = 1;
  KsSetHeapVeto(FailAThrowingAllocation);
  viewer->Tick(0.1);
  const std::string err = capture.Take();
  KsSetHeapVeto(nullptr);
  EXPECT_EQ(g_throwingToFail, 0);
  EXPECT_EQ(err, "Viewer\n  Out of memory: the scene is closed.\n");
  EXPECT_EQ(viewer->GetScene(), nullptr);
  // The examiner's viewpoint may have been made by the load.
  EXPECT_LE(KsNode::GetConstructedCount() - KsNode::GetDestroyedCount(), alive + 1);
  Written().clear();
  PwSetTextOutput(RecordText);
  viewer->Render();
  PwSetTextOutput(nullptr);
  EXPECT_EQ(Written(), "NO FILE IS OPENED.");
  ASSERT_EQ(Load("kept.wrl", kBox), 1);
  viewer->Tick(0.1);
  viewer->Render();
  EXPECT_NE(viewer->GetScene(), nullptr);
}

}  // namespace
