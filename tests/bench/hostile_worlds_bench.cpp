// Opens and draws the small hostile worlds as the viewer does (read, the
// load-time scans, one frame) and prints the time and peak memory of each,
// with the work the bounds left: nodes made, instances refused, shapes drawn;
// and the worlds as deep as the depth bound allows, and deeper.
// Natively and as a Windows program under Wine; CTest runs it once.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#if defined(__linux__)
#include <sys/resource.h>
#endif

#include "support/memory/counted_new.h"
#include "grid_frame.h"
#include "hostile_worlds.h"
#include "message_tally.h"
#include "bounded_worlds.h"
#include "scenegraph/core/memory/walk_stack.h"
#include "scenegraph/core/object/node.h"
#include "scenegraph/core/partition/partition.h"
#include "scenegraph/core/partition/read_context.h"
#include "scenegraph/core/reading/read_allowance.h"
#include "scenegraph/core/reading/word_reader.h"
#include "scenegraph/core/reading/vrml_pass1.h"
#include "scenegraph/nodes/node_library.h"
#include "scenegraph/nodes/render/render_traversal.h"

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

long MaxResidentKb() {
#if defined(__linux__)
  struct rusage usage;
  if (getrusage(RUSAGE_SELF, &usage) == 0) return usage.ru_maxrss;
#endif
  return -1;
}

// The load-time work of the viewer's LoadFile on a read scene.
void LoadScans(KsPartition* scene) {
  scene->StoreViewpointPaths();
  KsVec3f lo, hi, centre;
  scene->GetBoundingBox(&lo, &hi);
  scene->GetCenter(&centre);
  int viewpoints = 0;
  while (scene->GetViewpoint(viewpoints)) ++viewpoints;
  scene->SetTime();
}

int Run(const char* name, const std::string& text, std::vector<unsigned char>* pool) {
  const size_t before = kstest::HeldBytes();
  kstest::ResetPeak();
  const int made = KsNode::GetConstructedCount();
  lvbench::MessageTally messages;
  const auto start = Clock::now();
  KsPartition* scene = new KsPartition;
  {
    QmReadCharMemory source(text.data(), text.size());
    QmReadWordFile reader(&source);
    // As a file is read: its words are the read's, weighed as they come.
    KsReadAllowanceScope read(nullptr);
    read.SetReader(&reader);
    KsVrmlPass1 pass;
    pass.Run(&reader);
    scene->RealizeTree(pass.GetRoot());
  }
  const double read = Since(start);
  const bool refused = KsReadWasRefused();
  const long long steps = KsReadSteps();
  const auto scanned = Clock::now();
  LoadScans(scene);
  const double scans = Since(scanned);
  const auto drawn = Clock::now();
  lvbench::StartLitView(pool);
  // Close enough for the box to fill much of the view, as the viewer's
  // examiner shows a scene.
  const PwPose eye = {0, 0, -4, 0, 0, 0};
  PwSetEye(&eye);
  scene->TraverseFromRoot();
  PwFlushSorted();
  const double frame = Since(drawn);
  const int shapes = KsTraversalShapeVisits();
  const double peakMb = (double)(kstest::PeakBytes() - before) / 1e6;
  const int nodes = KsNode::GetConstructedCount() - made;
  const auto closing = Clock::now();
  delete scene;
  const double close = Since(closing);
  PwReset3D();
  PwFreeSurface();
  std::printf(
      "%-10s %5zu bytes  read %7.1f ms  scans %7.1f ms  frame %7.1f ms  close %7.1f ms"
      "  total %7.1f ms  peak %6.1f MB  %d nodes, %lld steps, %s, %d shapes drawn\n",
      name, text.size(), read * 1e3, scans * 1e3, frame * 1e3, close * 1e3, Since(start) * 1e3,
      peakMb, nodes, steps,
      refused ? (KsReadRefusedForSteps() ? "refused (work)" : "refused") : "read", shapes);
  std::fputs(messages.Summary().c_str(), stdout);
  std::fflush(stdout);
  return 0;
}

}  // namespace

// A world's name as an argument opens that one alone.
int main(int argc, char** argv) {
  const std::string only = argc > 1 ? argv[1] : "";
  auto wanted = [&only](const char* name) { return only.empty() || only == name; };
  KsRegisterNodeLibrary();
  std::printf("hostile worlds, opened and drawn once, %d-bit build\n", (int)(sizeof(void*) * 8));
  // The viewer's own main pool size.
  std::vector<unsigned char> pool(1u << 20);
  int failed = 0;
  // Each world's messages are summed up under its figures.
  const std::vector<std::pair<const char*, std::function<std::string()>>> worlds = {
      {"protos", [] { return lvbench::NestedProtoWorld(5, 10, 40); }},
      {"is-nest", [] { return lvbench::ProtoIsNest(30); }},
      {"use-graph", [] { return lvbench::UseGraph(30); }},
      // Copies that make tables, values and work rather than nodes.
      {"is-1000", [] { return lvbench::IsBindingsWorld(1000); }},
      {"fields", [] { return lvbench::InterfaceFieldsWorld(1000); }},
      {"eventins", [] { return lvbench::EventInsWorld(1000); }},
      {"routes", [] { return lvbench::BodyRoutesWorld(1000); }},
      {"strings", [] { return lvbench::EmptyStringsWorld(100000, 1000); }},
      {"lattice", [] { return lvbench::LatticeInstancesWorld(18, 50, 1000); }},
      {"lattice3", [] { return lvbench::NestedLatticeWorld(6, 5, 4, 10); }},
      {"chain", [] { return lvbench::InstanceChainWorld(30, 3000); }},
      {"expanding",
       [] {
         return lvbench::ExpandingWorld(10000,
                                        (int)((200 << 20) / (10000 * sizeof(KsVec3f) + 4096)));
       }},
  };
  for (const auto& w : worlds)
    if (wanted(w.first)) failed |= Run(w.first, w.second(), &pool);
  // Every one of them behind padding to 4 MB, which widens the allowance
  // most: what the largest file of this kind may cost. By name alone, as it
  // takes minutes.
  if (only == "padded-4m")
    for (const auto& w : worlds) {
      const std::string name = std::string(w.first) + "-4m";
      failed |= Run(name.c_str(), lvbench::PaddedWorld(w.second(), 4000000), &pool);
    }
  // A red Box 5,000 levels deep by text and through USE, and past the depth
  // bound: walked on the stack the viewer walks them on.
  const struct {
    const char* name;
    int levels;
    bool throughUse;
  } deep[] = {{"deep-text", 5000, false},
              {"deep-use", 5000, true},
              {"past-text", KS_MAX_NODE_DEPTH + 100, false},
              {"past-use", KS_MAX_NODE_DEPTH + 100, true}};
  for (const auto& d : deep)
    if (wanted(d.name))
      KsOnWalkStack(
          [&] { failed |= Run(d.name, lvbench::DeepRedBoxWorld(d.levels, d.throughUse), &pool); });
  // Labels let go of in a read among many tables, and the close of them.
  if (wanted("labels")) failed |= Run("labels", lvbench::LabelledDropsWorld(20000, 20000), &pool);
  // The lattice behind padding that widens the allowance: bounded in time
  // by the steps it may take.
  const std::string lattice = lvbench::LatticeInstancesWorld(18, 50, 1000);
  if (wanted("lattice-1m"))
    failed |= Run("lattice-1m", lvbench::PaddedWorld(lattice, 1000000), &pool);
  if (wanted("lattice-4m"))
    failed |= Run("lattice-4m", lvbench::PaddedWorld(lattice, 4000000), &pool);
  // A list whose array would pass the allowance's ceiling (here 96 MB, as
  // 1,536 MB is a real read's): refused before the array is taken.
  if (wanted("long-list")) {
    const std::string list = lvbench::LongListWorld(12000000);
    KsReadRules rules;
    rules.bytes.ceiling = int64_t(96) << 20;
    KsSetReadRules(rules);
    failed |= Run("long-list", list, &pool);
    KsResetReads();
  }
  // Worlds of many small nodes, alone (by name) for their resident peak:
  // what counting the heap costs beside what the nodes hold.
  if (only == "shapes") failed |= Run("shapes", lvbench::ShapesWorld(60000), &pool);
  if (only == "def-use") failed |= Run("def-use", lvbench::DefUseWorld(60000), &pool);
  if (only == "proto-shapes")
    failed |= Run("proto-shapes", lvbench::ProtoShapesWorld(30000), &pool);
  const long rss = MaxResidentKb();
  if (rss >= 0) std::printf("max resident %.1f MB\n", rss / 1024.0);
  return failed;
}
