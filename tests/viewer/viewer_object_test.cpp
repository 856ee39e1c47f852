/*
 * Drives one Viewer through the fixture's reset modules: scenes are written as text into the
 * temporary folder and loaded, and camera commands, mouse drags, ticks and renders are checked
 * through the bound viewpoint, the scene clock, the surface's pixels and the files that exports
 * write. Exports are queued with SetPendingExport and carried out by the next Render that has a
 * scene. A failed export is handed back once through TakeFailedExport. Tests that change settings,
 * overflow notices, heap ceilings or allocators set them back themselves.
 */
#include <cmath>
#include <cstdlib>

#include "graphics/files/pw_alloc.h"
#include "graphics/zbuffer/zbuffer_alloc.h"
#include "scenegraph/core/memory/heap_count.h"
#include "scenegraph/core/reading/read_allowance.h"
#include "viewer/failure_reports.h"
#include "viewer/scene_overflow.h"
#include "viewer_fixture.h"

namespace lvtest {
namespace {

// A 2 x 2 x 2 box centred at (1, 2, 3); its full diagonal is sqrt(4 + 4 + 4) = sqrt(12), about
// 3.464.
constexpr const char kOneBox[] =
    "#VRML V2.0 utf8\n"
    "Transform { translation 1 2 3 children Shape { geometry Box { size 2 2 2 } } }\n";

// Three viewpoints along z at 10, 20 and 30, used for cycling and resetting.
constexpr const char kThreeViewpoints[] =
    "#VRML V2.0 utf8\n"
    "Viewpoint { position 0 0 10 }\n"
    "Viewpoint { position 0 0 20 }\n"
    "Viewpoint { position 0 0 30 }\n"
    "Shape { geometry Box { } }\n";

void ExpectNear(const KsVec3f& got, float x, float y, float z) {
  EXPECT_NEAR(got.x, x, 1e-4f);
  EXPECT_NEAR(got.y, y, 1e-4f);
  EXPECT_NEAR(got.z, z, 1e-4f);
}

TEST_F(ViewerTest, WithoutViewpointsTheExaminerLooksAtTheBoxFromItsDiagonal) {
  ASSERT_EQ(Load("one_box.wrl", kOneBox), 1);
  EXPECT_EQ(KsViewpoint::GetBound(), ExaminerViewpoint());
  ExpectNear(viewer->GetExaminerCentre(), 1, 2, 3);
  float diagonal = std::sqrt(12.0f);
  // The examiner sits diagonal + 1 beyond the centre along z: 3 + 3.464 + 1, about 7.464.
  ExpectNear(ExaminerViewpoint()->position.Get(), 1, 2, 3 + diagonal + 1);
  EXPECT_EQ(ExaminerViewpoint()->orientation.Get().angle, 0.0f);
  EXPECT_EQ(viewer->GetViewpointCount(), 0);

  // Looking along -z: the graphics library's pose has z negated, no turn.
  PwPose pose;
  viewer->ComputeCamera(&pose);
  // So pose.z is about -7.464.
  EXPECT_NEAR(pose.z, -(3 + diagonal + 1), 1e-4f);
  EXPECT_EQ(pose.heading, 0);
  EXPECT_EQ(pose.pitch, 0);
  EXPECT_EQ(pose.bank, 0);
}

TEST_F(ViewerTest, APointSizedSceneGetsTheExaminerOneUnitInFront) {
  ASSERT_EQ(
      Load("point.wrl",
           "#VRML V2.0 utf8\n"
           "Transform { translation 4 0 0 children Shape { geometry Box { size 0 0 0 } } }\n"),
      1);
  // A zero-sized box has a diagonal of 0, so the examiner stands at the centre's z + 1: (4, 0, 1).
  ExpectNear(ExaminerViewpoint()->position.Get(), 4, 0, 1);
}

TEST_F(ViewerTest, AFailedLoadKeepsTheSceneCameraAndSnapshots) {
  ASSERT_EQ(Load("three.wrl", kThreeViewpoints), 1);
  KsPartition* scene = viewer->GetScene();
  KsViewpoint* bound = KsViewpoint::GetBound();
  EXPECT_EQ(bound, viewer->GetScene()->GetViewpoint(0));
  // A missing file gives 0 and leaves the scene, the bound viewpoint and the viewpoint count as
  // they were.
  EXPECT_EQ(viewer->LoadFile((testing::TempDir() + "no_such_file.wrl").c_str()), 0);
  EXPECT_EQ(viewer->GetScene(), scene);
  EXPECT_EQ(KsViewpoint::GetBound(), bound);
  EXPECT_EQ(viewer->GetViewpointCount(), 3);
}

TEST_F(ViewerTest, NextAndPreviousCameraWrapAround) {
  ASSERT_EQ(Load("three.wrl", kThreeViewpoints), 1);
  KsPartition* scene = viewer->GetScene();
  // From index 0 two steps reach 2, a third wraps to 0, and Previous from 0 wraps back to 2; after
  // Examiner, Camera binds the index last used, 2.
  viewer->NextCamera();
  viewer->NextCamera();
  EXPECT_EQ(viewer->GetViewpointIndex(), 2);
  EXPECT_EQ(KsViewpoint::GetBound(), scene->GetViewpoint(2));
  viewer->NextCamera();
  EXPECT_EQ(viewer->GetViewpointIndex(), 0);
  EXPECT_EQ(KsViewpoint::GetBound(), scene->GetViewpoint(0));
  viewer->PreviousCamera();
  EXPECT_EQ(viewer->GetViewpointIndex(), 2);
  EXPECT_EQ(KsViewpoint::GetBound(), scene->GetViewpoint(2));
  viewer->Examiner();
  EXPECT_EQ(KsViewpoint::GetBound(), ExaminerViewpoint());
  viewer->Camera();
  EXPECT_EQ(KsViewpoint::GetBound(), scene->GetViewpoint(2));
}

TEST_F(ViewerTest, CameraCommandsWithoutViewpointsBindNothing) {
  ASSERT_EQ(Load("one_box.wrl", kOneBox), 1);
  // With no viewpoints the index stays 0 and the examiner stays bound.
  viewer->NextCamera();
  EXPECT_EQ(viewer->GetViewpointIndex(), 0);
  viewer->PreviousCamera();
  EXPECT_EQ(viewer->GetViewpointIndex(), 0);
  EXPECT_EQ(KsViewpoint::GetBound(), ExaminerViewpoint());
}

TEST_F(ViewerTest, ZoomAndMoozScaleTheDistanceToTheCentre) {
  ASSERT_EQ(Load("one_box.wrl", kOneBox), 1);
  // d is the examiner's starting distance, about 4.464; Zoom divides it by 1.1 to about 4.058 (z
  // about 7.058), and Mooz multiplies it back.
  float d = std::sqrt(12.0f) + 1;
  viewer->Zoom();
  ExpectNear(BoundPosition(), 1, 2, 3 + d / 1.1f);
  viewer->Mooz();
  ExpectNear(BoundPosition(), 1, 2, 3 + d);
}

TEST_F(ViewerTest, ZoomAtTheCentreStaysAndMoozStepsBack) {
  ASSERT_EQ(Load("one_box.wrl", kOneBox), 1);
  // At 0.05 from the centre Zoom leaves the camera in place; at distance 0 Mooz moves it out to
  // 0.1.
  ExaminerViewpoint()->position.Set(KsVec3f(1, 2, 3.05f));
  viewer->Zoom();
  ExpectNear(BoundPosition(), 1, 2, 3.05f);
  ExaminerViewpoint()->position.Set(KsVec3f(1, 2, 3));
  viewer->Mooz();
  ExpectNear(BoundPosition(), 1, 2, 3.1f);
}

TEST_F(ViewerTest, ARightDragOfHundredPixelsTurnsHalfWayRound) {
  ASSERT_EQ(Load("one_box.wrl", kOneBox), 1);
  float d = std::sqrt(12.0f) + 1;
  viewer->RightButton(1, 10, 10);
  EXPECT_EQ(viewer->GetDragState(), kViewerDragOrbit);
  viewer->MouseMove(110, 10);
  viewer->RightButton(0, 110, 10);
  EXPECT_EQ(viewer->GetDragState(), kViewerDragNone);
  // Half way round puts the camera at the same distance on the far side: z = 3 - 4.464, about
  // -1.464.
  ExpectNear(BoundPosition(), 1, 2, 3 - d);
  // Now looking along +z.
  KsMatrix m;
  KsViewpoint::GetBound()->GetMatrix(&m);
  KsVec3f view;
  // w = 0 maps a direction without the translation, so the viewpoint's forward -z comes out as +z.
  m.Apply(view, KsVec3f(0, 0, -1), 0.0f);
  ExpectNear(view, 0, 0, 1);
}

TEST_F(ViewerTest, MoveCarriesCameraAndCentreATenthOfTheDistance) {
  ASSERT_EQ(Load("one_box.wrl", kOneBox), 1);
  float d = std::sqrt(12.0f) + 1;
  viewer->Forward();
  // A tenth of d is about 0.446: the camera goes from z 7.464 to about 7.018 and the centre from 3
  // to about 2.554; Right then moves the centre as far along +x, to about 1.446.
  ExpectNear(BoundPosition(), 1, 2, 3 + d - 0.1f * d);
  ExpectNear(viewer->GetExaminerCentre(), 1, 2, 3 - 0.1f * d);
  viewer->Right();
  ExpectNear(viewer->GetExaminerCentre(), 1 + 0.1f * d, 2, 3 - 0.1f * d);
}

TEST_F(ViewerTest, ResetPutsEveryViewpointBackAsLoaded) {
  ASSERT_EQ(Load("three.wrl", kThreeViewpoints), 1);
  viewer->Zoom();
  viewer->NextCamera();
  viewer->Forward();
  // The reset undoes the zoom, the switch and the move on all three viewpoints.
  viewer->ResetCameraPosition();
  KsPartition* scene = viewer->GetScene();
  for (int i = 0; i < 3; ++i) {
    ExpectNear(static_cast<KsViewpoint*>(scene->GetViewpoint(i))->position.Get(), 0, 0,
               10.0f * (i + 1));
  }
}

TEST_F(ViewerTest, OperationsNeedingASceneDoNothingWithoutOne) {
  KsViewpoint* before = KsViewpoint::GetBound();
  viewer->NextCamera();
  viewer->Zoom();
  viewer->Forward();
  // With no scene the clock still advances by the tick, and the bound viewpoint is left alone.
  viewer->Tick(0.1);
  EXPECT_EQ(KsClock::GetTime(), 0.1f);
  EXPECT_EQ(KsViewpoint::GetBound(), before);
  viewer->LeftButton(1, 5, 5);
  EXPECT_EQ(viewer->GetDragState(), kViewerDragNone);
  viewer->RightButton(1, 5, 5);
  // The right button enters orbit even without a scene, while the left one starts no drag.
  EXPECT_EQ(viewer->GetDragState(), kViewerDragOrbit);
  // The other button leaves an active state alone.
  viewer->LeftButton(1, 5, 5);
  EXPECT_EQ(viewer->GetDragState(), kViewerDragOrbit);
}

TEST_F(ViewerTest, TickAdvancesTheClockAndDrivesTimeSensors) {
  ASSERT_EQ(Load("one_box.wrl", kOneBox), 1);
  viewer->Tick(0.1);
  viewer->Tick(0.1);
  // Summed in float one step at a time so the comparison can be exact; three steps against two
  // ticks means the test expects the load itself to move the clock on by 0.1.
  float expected = 0.1f;
  expected += 0.1f;
  expected += 0.1f;
  EXPECT_EQ(KsClock::GetTime(), expected);
}

// The frames of a world may cost what its file allows: a small file whose
// Groups each hold the one before twice (4,096 Spheres) is drawn as far as
// its allowance and told once; a click redraws within the same; the next
// world, a box, draws whole.
TEST_F(ViewerTest, AFrameCostsWhatTheOpenedFileAllows) {
  // Each Ai holds A(i-1) twice, once in place and once by USE, so A12 stands for 2^12 = 4,096
  // Spheres in a file of a few hundred bytes.
  std::string doubling = "DEF A0 Shape { geometry Sphere { } }";
  for (int i = 1; i <= 12; ++i) {
    const std::string prev = "A" + std::to_string(i - 1);
    doubling =
        "DEF A" + std::to_string(i) + " Group { children [ " + doubling + " USE " + prev + " ] }";
  }
  doubling = "#VRML V2.0 utf8\n" + doubling + "\n";
  ViewerOverflowSetNotice(nullptr);
  ASSERT_EQ(Load("doubling.wrl", doubling), 1);
  KsSetTessellation(15);  // 1,740 vertices a Sphere: 7 million in all
  // The weight of its words, near the file's size.
  const int64_t weight = KsReadFileBytes();
  EXPECT_GT(weight, static_cast<int64_t>(doubling.size()) / 2);
  EXPECT_LE(weight, static_cast<int64_t>(doubling.size()));
  // The frame's work budget is a fixed floor plus a fixed amount for each unit of the file's
  // weight.
  const int64_t limit = KS_FRAME_WORK_FLOOR + KS_FRAME_WORK_PER_BYTE * weight;
  viewer->Render();
  EXPECT_EQ(KsTraversalWorkLimit(), limit);
  // A frame may pass the limit by at most one unit plus one full primitive buffer before it stops.
  EXPECT_LE(KsTraversalWork(), limit + 1 + KS_PRIMITIVE_CAPACITY);
  EXPECT_EQ(KsTraversalWasCut(), 1);
  // The shape-limit notice is shown once, as its fixed number of lines.
  EXPECT_EQ(ViewerOverflowNoticeLines(), kViewerShapeLimitLines);
  viewer->LeftButton(1, 80, 60);
  viewer->LeftButton(0, 80, 60);
  // The redraw after the click keeps to the same budget.
  EXPECT_LE(KsTraversalWork(), limit + 1 + KS_PRIMITIVE_CAPACITY);

  ASSERT_EQ(Load("one_box.wrl", kOneBox), 1);
  viewer->Render();
  // The box's budget is worked out from its own file's weight, and its frame is not cut.
  EXPECT_EQ(KsTraversalWorkLimit(),
            KS_FRAME_WORK_FLOOR + KS_FRAME_WORK_PER_BYTE * KsReadFileBytes());
  EXPECT_EQ(KsTraversalWasCut(), 0);
  // Clears the overflow state so later tests start without it.
  ViewerOverflowReset();
}

TEST_F(ViewerTest, CloseFileDropsTheScene) {
  ASSERT_EQ(Load("one_box.wrl", kOneBox), 1);
  viewer->CloseFile();
  EXPECT_EQ(viewer->GetScene(), nullptr);
  viewer->Render();  // only the no-file text
}

TEST_F(ViewerTest, BackgroundColourReplacesTheScenesBackground) {
  ASSERT_EQ(Load("bg.wrl",
                 "#VRML V2.0 utf8\nBackground { skyColor [ 0 0 1 ] }\n"
                 "Shape { geometry Box { size 0.01 0.01 0.01 } }\n"),
            1);
  viewer->Render();
  PwColor blue = {0, 0, 255};
  // The frame has 160 x 120 = 19,200 pixels; more than a third of them, 6,400, must be sky blue.
  EXPECT_GT(surface.Count(blue), 160 * 120 / 3);  // the sky half
  // The fields go green, red, blue, so {0, 255, 0} is pure red.
  PwColor red = {0, 255, 0};
  viewer->SetBackgroundColor(red);
  EXPECT_EQ(viewer->GetUseVrmlBackground(), 0);
  viewer->Render();
  // The set colour must cover more than half the frame, 9,600 pixels, since only a tiny box hides
  // it.
  EXPECT_GT(surface.Count(red), 160 * 120 / 2);
  viewer->UseVrmlBackground();
  viewer->Render();
  EXPECT_GT(surface.Count(blue), 160 * 120 / 3);  // the sky half
}

TEST_F(ViewerTest, AnExportWaitsForTheFirstFrameWithAScene) {
  std::string path = testing::TempDir() + "pending.tif";
  std::remove(path.c_str());
  ASSERT_EQ(viewer->SetPendingExport(kViewerExportTif, path.c_str(), 32, 24), 1);
  // Without a scene the export stays queued and no file appears.
  viewer->Render();
  EXPECT_EQ(viewer->GetExportKind(), kViewerExportTif);
  EXPECT_EQ(ReadFileBytes(path), "");
  ASSERT_EQ(Load("one_box.wrl", kOneBox), 1);
  viewer->Render();
  EXPECT_EQ(viewer->GetExportKind(), kViewerExportNone);
  std::string tif = ReadFileBytes(path);
  // At least 32 x 24 x 3 = 2,304 bytes, three bytes a pixel, and a TIFF byte-order mark: II*\0
  // little-endian or MM\0* big-endian.
  ASSERT_GE(tif.size(), 32u * 24u * 3u);
  EXPECT_TRUE(tif.compare(0, 4, std::string("II*\0", 4)) == 0 ||
              tif.compare(0, 4, std::string("MM\0*", 4)) == 0);
}

TEST_F(ViewerTest, ExportsWriteTheirFiles) {
  ASSERT_EQ(Load("one_box.wrl", kOneBox), 1);
  struct Case {
    int kind;
    const char* name;
    const char* starts;
  } cases[] = {
      {kViewerExportBmp, "out.bmp", "BM"},
      {kViewerExportPs, "out.ps", "%!PS-Adobe"},
  };
  // Each file must start with its format's signature: BM for BMP and the PostScript header for
  // .ps.
  for (const Case& c : cases) {
    std::string path = testing::TempDir() + c.name;
    std::remove(path.c_str());
    ASSERT_EQ(viewer->SetPendingExport(c.kind, path.c_str(), 40, 30), 1);
    viewer->Render();
    EXPECT_EQ(viewer->GetExportKind(), kViewerExportNone);
    EXPECT_EQ(ReadFileBytes(path).compare(0, std::strlen(c.starts), c.starts), 0) << c.name;
  }
}

TEST_F(ViewerTest, SrfExportCapturesSceneCoordinates) {
  ASSERT_EQ(Load("one_box.wrl", kOneBox), 1);
  std::string path = testing::TempDir() + "out.srf";
  std::remove(path.c_str());
  ASSERT_EQ(viewer->SetPendingExport(kViewerExportSrf, path.c_str(), 0, 0), 1);
  viewer->Render();
  std::string srf = ReadFileBytes(path);
  // The box spans x from 0 to 2 (translation 1, size 2), so the text must hold 2.0 whatever the
  // camera.
  ASSERT_FALSE(srf.empty());
  // The box spans x 0..2 in the scene, whatever the camera.
  EXPECT_NE(srf.find("2.0"), std::string::npos) << srf.substr(0, 400);
}

TEST_F(ViewerTest, WrlExportWritesTheSceneThatReadsBack) {
  ASSERT_EQ(Load("three.wrl", kThreeViewpoints), 1);
  std::string path = testing::TempDir() + "out_scene.wrl";
  std::remove(path.c_str());
  ASSERT_EQ(viewer->SetPendingExport(kViewerExportWrl, path.c_str(), 0, 0), 1);
  viewer->Render();
  EXPECT_EQ(viewer->GetExportKind(), kViewerExportNone);
  // 0 reports a file that was written.
  EXPECT_EQ(viewer->GetLastWriteResult(), 0);
  std::string text = ReadFileBytes(path);
  // Text mode: CR LF line ends on Windows.
  EXPECT_TRUE(text.compare(0, 16, "#VRML V2.0 utf8\n") == 0 ||
              text.compare(0, 17, "#VRML V2.0 utf8\r\n") == 0)
      << text.substr(0, 40);
  // The written scene loads back with its three viewpoints.
  ASSERT_EQ(viewer->LoadFile(path.c_str()), 1);
  EXPECT_EQ(viewer->GetViewpointCount(), 3);

  // A folder that does not exist: reported, cleared, the frame drawn.
  std::string bad = testing::TempDir() + "no_such_dir/x.wrl";
  ASSERT_EQ(viewer->SetPendingExport(kViewerExportWrl, bad.c_str(), 0, 0), 1);
  viewer->Render();
  EXPECT_EQ(viewer->GetExportKind(), kViewerExportNone);
  // 1 reports the write that failed.
  EXPECT_EQ(viewer->GetLastWriteResult(), 1);
}

TEST_F(ViewerTest, AnExportThatCannotBeWrittenIsToldOnceAndChangesNothing) {
  ASSERT_EQ(Load("one_box.wrl", kOneBox), 1);
  const std::string bad = testing::TempDir() + "no_such_dir/out";
  const int kinds[] = {kViewerExportTif, kViewerExportBmp, kViewerExportPs, kViewerExportSrf,
                       kViewerExportWrl};
  for (int kind : kinds) {
    ASSERT_EQ(viewer->SetPendingExport(kind, bad.c_str(), 40, 30), 1);
    viewer->Render();
    char path[kViewerPathSize] = {0};
    // The failure is taken once, together with its path; a second take finds nothing.
    EXPECT_EQ(viewer->TakeFailedExport(path), kind);
    EXPECT_STREQ(path, bad.c_str());
    EXPECT_EQ(viewer->TakeFailedExport(path), kViewerExportNone) << kind;
  }
  // A size the image cannot be made at fails the same way.
  ASSERT_EQ(viewer->SetPendingExport(kViewerExportBmp, (bad + ".bmp").c_str(), 0, 0), 1);
  viewer->Render();
  char path[kViewerPathSize];
  EXPECT_EQ(viewer->TakeFailedExport(path), kViewerExportBmp);

  // One that is written is not told, and replaces the old file whole.
  const std::string good = WriteTextFile("replaced.ps", "old text");
  ASSERT_EQ(viewer->SetPendingExport(kViewerExportPs, good.c_str(), 40, 30), 1);
  viewer->Render();
  EXPECT_EQ(viewer->TakeFailedExport(path), kViewerExportNone);
  // The old eight bytes are gone and the file starts with the PostScript header.
  EXPECT_EQ(ReadFileBytes(good).compare(0, 10, "%!PS-Adobe"), 0);
}

namespace {
// Refuses any block over 1 << 20 = 1,048,576 bytes and passes smaller ones to PwAlloc.
void* RefuseLargeBlocks(std::size_t bytes) { return bytes > (1u << 20) ? nullptr : PwAlloc(bytes); }
}  // namespace

// An export's buffers (the image's depths and colours here) are held on the
// counted heap with the scene, and past its ceiling the picture is told as
// one that could not be drawn at that size.
TEST_F(ViewerTest, AnExportsBuffersAreCountedAndRefusedPastTheHeapsCeiling) {
  ASSERT_EQ(Load("one_box.wrl", kOneBox), 1);
  // From here the graphics module's blocks are counted on the same heap as the scene.
  ViewerCountGraphicsHeap();
  const std::string target = testing::TempDir() + "counted.bmp";
  char path[kViewerPathSize] = {0};
  int undrawn = 0;
  const std::size_t before = KsHeapHeld();
  KsResetHeapPeak();
  ASSERT_EQ(viewer->SetPendingExport(kViewerExportBmp, target.c_str(), 800, 600), 1);
  viewer->Render();
  EXPECT_EQ(viewer->TakeFailedExport(path, &undrawn), kViewerExportNone);
  // 800 x 600 = 480,000 pixels, each with a float depth and a PwColor, must show in the peak;
  // afterwards the held total is back where it was.
  EXPECT_GE(KsHeapPeak() - before, 800u * 600u * (sizeof(float) + sizeof(PwColor)));
  EXPECT_EQ(KsHeapHeld(), before);

  // Leaves room for just 1 MiB more, well under what those buffers need.
  KsSetHeapCeiling(KsHeapHeld() + (std::size_t(1) << 20));
  ASSERT_EQ(viewer->SetPendingExport(kViewerExportBmp, target.c_str(), 800, 600), 1);
  viewer->Render();
  // Both the ceiling and the heap are put back right after the render, before the checks.
  KsSetHeapCeiling(0);
  PwSetHeap(nullptr);
  EXPECT_EQ(viewer->TakeFailedExport(path, &undrawn), kViewerExportBmp);
  // undrawn 1 marks a picture that could not be drawn rather than a file that could not be
  // written; the scene stays loaded.
  EXPECT_EQ(undrawn, 1);
  EXPECT_NE(viewer->GetScene(), nullptr);
}

TEST_F(ViewerTest, AnImageWhoseBuffersCannotBeHadIsToldAsUndrawnNotUnwritten) {
  ASSERT_EQ(Load("one_box.wrl", kOneBox), 1);
  const std::string target = testing::TempDir() + "undrawn.bmp";
  std::remove(target.c_str());
  // 2000 x 1500 = 3,000,000 pixels need buffers far above 1 MiB, so RefuseLargeBlocks turns them
  // down.
  PwZSetAllocFunc(RefuseLargeBlocks);
  ASSERT_EQ(viewer->SetPendingExport(kViewerExportBmp, target.c_str(), 2000, 1500), 1);
  viewer->Render();
  PwZSetAllocFunc(nullptr);
  char path[kViewerPathSize] = {0};
  int undrawn = 0, width = 0, height = 0;
  EXPECT_EQ(viewer->TakeFailedExport(path, &undrawn, &width, &height), kViewerExportBmp);
  EXPECT_EQ(undrawn, 1);
  EXPECT_EQ(width, 2000);
  EXPECT_EQ(height, 1500);
  char text[kViewerReportSize];
  ViewerExportUndrawnText(path, width, height, text);
  EXPECT_EQ(std::string(text), "The picture could not be drawn at 2000 x 1500:\n" + target +
                                   "\n\nThere is not enough memory for that size. Try a "
                                   "smaller one.");
  // Nothing is written when the picture cannot be drawn.
  EXPECT_EQ(ReadFileBytes(target), "");
  // A folder that cannot be written is not a size that cannot be drawn.
  const std::string bad = testing::TempDir() + "no_such_dir/x.bmp";
  ASSERT_EQ(viewer->SetPendingExport(kViewerExportBmp, bad.c_str(), 20, 15), 1);
  viewer->Render();
  EXPECT_EQ(viewer->TakeFailedExport(path, &undrawn, &width, &height), kViewerExportBmp);
  // undrawn 0 here, because this failure comes from a folder that cannot be written, not from the
  // size.
  EXPECT_EQ(undrawn, 0);
}

TEST_F(ViewerTest, AnOverLongExportPathIsRefused) {
  std::string path(300, 'a');
  // A 300-character path is turned down at once and nothing is queued.
  EXPECT_EQ(viewer->SetPendingExport(kViewerExportBmp, path.c_str(), 4, 4), 0);
  EXPECT_EQ(viewer->GetExportKind(), kViewerExportNone);
}

}  // namespace
}  // namespace lvtest

namespace lvtest {
namespace {

TEST_F(ViewerTest, TicksRunTimeSensorsThroughTheirRoutes) {
  ASSERT_EQ(viewer->LoadFile(LV_SOURCE_DIR "/tests/viewer/data/sensors.wrl"), 1);
  KsNode* mover = viewer->GetScene()->LookUpLabel("MOVER");
  ASSERT_NE(mover, nullptr);
  // Ten ticks of 0.1 plus the step taken by the load put scene time at 1.1.
  for (int i = 0; i < 10; ++i) viewer->Tick(0.1);
  KsSFVec3f* translation = static_cast<KsSFVec3f*>(mover->LookUpMember("translation"));
  // Expected x = -4 + 8 x 1.1 / 40 = -4 + 0.22 = -3.78.
  ASSERT_NE(translation, nullptr);
  // Scene time 1.1 of a 40 s cycle from -4 to 4.
  EXPECT_NEAR(translation->Get().x, -4.0f + 8.0f * 1.1f / 40.0f, 1e-3f);
}

}  // namespace
}  // namespace lvtest

#include "viewer/dropped_files.h"
#include "viewer/viewer_settings.h"

namespace lvtest {
namespace {

TEST_F(ViewerTest, OfThreeDroppedFilesTheFirstThatLoadsWins) {
  // Settings are reset at both ends, since a load records the path it opened.
  ViewerResetSettings();
  std::string second = WriteTextFile("drop_second.wrl", "#VRML V2.0 utf8\nViewpoint { }\n");
  std::string third =
      WriteTextFile("drop_third.wrl", "#VRML V2.0 utf8\nViewpoint { }\nViewpoint { }\n");
  std::string first = testing::TempDir() + "drop_missing.wrl";
  const char* names[] = {first.c_str(), second.c_str(), third.c_str()};
  // The missing first name fails, and the second loads and ends the search: one viewpoint, with
  // its path kept as the last one opened.
  EXPECT_EQ(ViewerLoadFirstOf(viewer, names, 3), 1);
  EXPECT_EQ(viewer->GetViewpointCount(), 1);  // the second, not the third
  EXPECT_STREQ(ViewerGetSettings().last_open_path, second.c_str());
  const char* none[] = {"", nullptr};
  // A list holding only an empty name gives -1, and so does a null viewer.
  EXPECT_EQ(ViewerLoadFirstOf(viewer, none, 2), -1);
  EXPECT_EQ(ViewerLoadFirstOf(nullptr, names, 3), -1);
  ViewerResetSettings();
}

}  // namespace
}  // namespace lvtest

namespace lvtest {
namespace {

TEST_F(ViewerTest, LoadingTellsVisibilitySensorsTheyAreSeen) {
  // Set before the load, so the sensor's enterTime and the clock's startTime both come out as 5.
  KsClock::SetTime(5.0f);
  ASSERT_EQ(Load("visible.wrl",
                 "#VRML V2.0 utf8\n"
                 "DEF SEEN VisibilitySensor { }\n"
                 "DEF CLK TimeSensor { }\n"
                 "ROUTE SEEN.enterTime TO CLK.set_startTime\n"),
            1);
  KsNode* clock = viewer->GetScene()->LookUpLabel("CLK");
  ASSERT_NE(clock, nullptr);
  KsSFTime* start = static_cast<KsSFTime*>(clock->LookUpMember("startTime"));
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->Get(), 5.0f);
}

}  // namespace
}  // namespace lvtest
