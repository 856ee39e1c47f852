/*
 * Tests how a partition reads EXTERNPROTO declarations from files. Each test reads a scene through
 * KsPartition::ReadFile or kstest::Realize while DiagnosticsCapture collects the reports. It then
 * checks the result code, the reported text, and the nodes and PROTO instances that were made. Two
 * tests write their own scene files into the working directory and remove them afterwards, while
 * the others read fixed files under kData. After each partition's scope closes, ExpectAllDestroyed
 * checks that every node made since SetUp was freed.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "scenegraph/core/diagnostics_capture.h"
#include "scenegraph/core/proto_test_util.h"

#ifdef _WIN32
#include <direct.h>
// Cwd calls this with a null buffer and size 0 and frees the result, so the call is relied on to
// return a buffer it allocated itself.
#define KS_TEST_GETCWD _getcwd
#else
#include <unistd.h>
#define KS_TEST_GETCWD getcwd
#endif

using kstest::AsCustom;
using kstest::AsProbe;
using kstest::Contains;
using kstest::Inner;
using kstest::ProtoTest;

namespace {

// LV_SOURCE_DIR is a string literal joined at compile time. The trailing slash lets file names be
// appended directly, and OnlyRegularFilesAreRead strips it to name the folder itself.
const std::string kData = LV_SOURCE_DIR "/tests/scenegraph/core/data/externproto/";

std::string Cwd() {
  // If getcwd fails, d is null and the result is an empty string; std::free of a null pointer does
  // nothing, so that case needs no branch.
  char* d = KS_TEST_GETCWD(nullptr, 0);
  std::string s = d ? d : "";
  std::free(d);
  return s;
}

// Stores ReadFile's result through result (0 for a finished read in these tests, 1 for a refused
// one) and returns the captured text for the caller to search.
std::string ReadQuietly(KsPartition& p, const std::string& path, int* result) {
  kstest::DiagnosticsCapture capture;
  *result = p.ReadFile(path.c_str());
  return capture.Take();
}

using ProtoExternTest = ProtoTest;

TEST_F(ProtoExternTest, ProtosComeFromFilesBesideTheOneBeingRead) {
  // The directory is recorded before the read so the test can show that resolving URLs beside
  // main.wrl leaves the working directory unchanged.
  const std::string before = Cwd();
  {
    KsPartition p;
    int result = 1;
    std::string err = ReadQuietly(p, kData + "main.wrl", &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Cwd(), before);
    // One statement of main.wrl names a PROTO its file lacks and the next names a missing file;
    // both are reported, yet the read still returns 0.
    EXPECT_TRUE(Contains(err,
                         "KsPartition::RealizeExternProto()\n"
                         "  Specified PROTO not found.\n  Line number = 5\n"))
        << err;
    EXPECT_TRUE(Contains(err,
                         "KsPartition::RealizeExternProto()\n"
                         "  VRML file not found.\n  Line number = 6\n"))
        << err;
    // Marker, Nested (first URL of a list) and Relay were found.
    ASSERT_EQ(p.GetProtoCount(), 3);
    // Nodes 0 and 3 are plain instances whose bodies set x; nodes 1 and 2 wrap instances of PROTOs
    // declared inside the external file's PROTOs.
    ASSERT_EQ(p.GetNodeCount(), 4);
    EXPECT_EQ(AsProbe(Inner(p.GetNode(0)))->x.Get(), 5);
    EXPECT_EQ(AsProbe(Inner(p.GetNode(3)))->x.Get(), 4);
    // Declarations nested in the file's PROTOs outlive its reading.
    KsNode* part = Inner(p.GetNode(1));
    ASSERT_NE(AsCustom(part), nullptr);
    EXPECT_EQ(AsProbe(Inner(part))->x.Get(), 8);
    KsNode* far = Inner(p.GetNode(2));
    ASSERT_NE(AsCustom(far), nullptr);
    EXPECT_EQ(AsProbe(Inner(far))->x.Get(), 77);
    // Relay is created after the read has ended, which shows that its declaration and the one
    // nested in it are still usable. The node has no owner, so the test takes and drops a
    // reference to let it go.
    KsNode* again = p.CreateNode("Relay");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(AsProbe(Inner(Inner(again)))->x.Get(), 77);
    again->Ref();
    again->Unref();
  }
  ExpectAllDestroyed();
}

TEST_F(ProtoExternTest, OnlyRegularFilesAreRead) {
  // A folder, and the names Windows keeps for devices in every folder,
  // which stat cannot describe there: reading CON or COM1 would wait for
  // ever. Refused by name in every build; under Windows the open handle
  // is checked too.
  std::vector<std::string> specials = {kData.substr(0, kData.size() - 1),
                                       "COM1",
                                       "NUL",
                                       "CON",
                                       "AUX",
                                       "CONIN$",
                                       "nul.wrl",
                                       kData + "com1.wrl",
                                       "\\\\.\\pipe\\ks_none"};
#ifndef _WIN32
  // /dev/zero never ends, and it joins the list only where such a path exists.
  specials.push_back("/dev/zero");
#endif
  for (const std::string& path : specials) {
    SCOPED_TRACE(path);
    // The same report is expected from a direct read and, below, as the opening of the report when
    // an EXTERNPROTO names the path.
    const std::string report = "KsPartition::ReadFile()\n  Not a regular file: " + path + "\n";
    KsPartition p;
    int result = 0;
    EXPECT_EQ(ReadQuietly(p, path, &result), report);
    EXPECT_EQ(result, 1);
    KsPartition q;
    // The refused URL leaves X unfound, but the Group after it is still realised, so exactly one
    // node remains.
    std::string err = kstest::Realize(q, "EXTERNPROTO X [ ] \"" + path + "\" X { } Group { }");
    EXPECT_TRUE(
        Contains(err, report + "KsPartition::RealizeExternProto()\n  VRML file not found.\n"))
        << err;
    EXPECT_EQ(q.GetNodeCount(), 1);
  }
}

TEST_F(ProtoExternTest, FilesThatNameEachOtherAreReadOnce) {
  {
    KsPartition p;
    int result = 1;
    std::string err = ReadQuietly(p, kData + "cycle_a.wrl", &result);
    EXPECT_EQ(result, 0);
    // cycle_a.wrl and the file it names refer back to each other. The loop is reported and cut,
    // and the one instance still gets a body with x 2.
    EXPECT_TRUE(Contains(err, "  EXTERNPROTO files name each other.\n")) << err;
    ASSERT_EQ(p.GetNodeCount(), 1);
    EXPECT_EQ(AsProbe(Inner(p.GetNode(0)))->x.Get(), 2);
  }
  ExpectAllDestroyed();
}

TEST_F(ProtoExternTest, AFileNamingItselfManyTimesStaysBounded) {
  // Every statement names this file again: without the bounds each level
  // would read it four more times.
  const std::string path = "ks_proto_self.wrl";
  std::string text = "#VRML V2.0 utf8\n";
  // Four relative URLs and one absolute URL built from Cwd all name this same file, so the file is
  // reached under two spellings.
  for (int i = 0; i < 4; ++i) text += "EXTERNPROTO S [ ] \"./ks_proto_self.wrl\"\n";
  text += "EXTERNPROTO T [ ] \"" + Cwd() + "/ks_proto_self.wrl\"\n";
  // The local PROTO S comes after the EXTERNPROTO lines, and the one S instance is the only node
  // expected.
  text += "PROTO S [ ] { Group { } }\nS { }\n";
  ASSERT_TRUE(kstest::WriteFile(path, text));
  {
    KsPartition p;
    int result = 1;
    std::string err = ReadQuietly(p, path, &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(p.GetNodeCount(), 1);
  }
  ExpectAllDestroyed();
  std::remove(path.c_str());
}

TEST_F(ProtoExternTest, LongChainsOfFilesAreCut) {
  // Each file takes its PROTO from the next one.
  const int files = KS_MAX_EXTERNPROTO_DEPTH + 4;
  // File i declares C as an EXTERNPROTO from file i+1, and only the last file defines C, with x 5.
  // With KS_MAX_EXTERNPROTO_DEPTH + 4 files, the chain starting at file 0 is longer than the
  // bound.
  for (int i = 0; i < files; ++i) {
    std::string text = "#VRML V2.0 utf8\n";
    if (i + 1 < files)
      text += "EXTERNPROTO C [ ] \"ks_proto_chain_" + std::to_string(i + 1) + ".wrl\"\n";
    else
      text += "PROTO C [ ] { Group { x 5 } }\n";
    text += "C { }\n";
    ASSERT_TRUE(kstest::WriteFile("ks_proto_chain_" + std::to_string(i) + ".wrl", text));
  }
  {
    KsPartition p;
    int result = 1;
    std::string err = ReadQuietly(p, "ks_proto_chain_0.wrl", &result);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(Contains(err, "  Too many EXTERNPROTO files.\n")) << err;
    // Once the chain is cut, C stays unresolved in file 0, so its instance is dropped and no node
    // is made, even though the read returns 0.
    EXPECT_EQ(p.GetNodeCount(), 0);
  }
  ExpectAllDestroyed();
  {
    // A chain within the bound is followed to its end.
    KsPartition p;
    int result = 1;
    // Starting at index files - 8, that is KS_MAX_EXTERNPROTO_DEPTH - 4, leaves eight files to the
    // end of the chain, which the test expects to be within the bound.
    const std::string start = "ks_proto_chain_" + std::to_string(files - 8) + ".wrl";
    ReadQuietly(p, start, &result);
    ASSERT_EQ(p.GetNodeCount(), 1);
    EXPECT_EQ(AsProbe(Inner(p.GetNode(0)))->x.Get(), 5);
  }
  // The chain files were written to the working directory, and this loop removes them.
  for (int i = 0; i < files; ++i)
    std::remove(("ks_proto_chain_" + std::to_string(i) + ".wrl").c_str());
}

}  // namespace
