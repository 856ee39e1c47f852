// The one place messages pass: each is posted whole, byte for byte, to
// stderr or to the handler in place; a repeated kind is said five times in
// all; and posting takes nothing from the counted heap.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "scenegraph/core/diagnostics/diagnostics.h"
#include "scenegraph/core/diagnostics_capture.h"
#include "scenegraph/core/memory/heap_count.h"

namespace {

class DiagnosticsTest : public ::testing::Test {
 protected:
  void SetUp() override { KsResetDiagnostics(); }
  void TearDown() override { KsResetDiagnostics(); }
};

TEST_F(DiagnosticsTest, AMessageReachesStderrWholeOrTheHandlerInItsPlace) {
  testing::internal::CaptureStderr();
  KsDiagnose("KsNode::LookUpMember()\n  Member not found.\n  Node Type      : %s\n", "KsShape");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "KsNode::LookUpMember()\n  Member not found.\n  Node Type      : KsShape\n");

  struct Seen {
    std::string where, text;
    int calls = 0;
  } seen;
  KsSetDiagnosticHandler(
      [](const KsDiagnostic& m, void* context) {
        auto* s = static_cast<Seen*>(context);
        s->where.assign(m.text, m.whereLength);
        s->text.assign(m.text, m.length);
        ++s->calls;
      },
      &seen);
  testing::internal::CaptureStderr();
  KsDiagnose("KsRouter::Realize()\n  LineNumber %d\n", 12);
  KsDiagnose("Nesting Too Deep.\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(seen.calls, 2);
  EXPECT_EQ(seen.where, "Nesting Too Deep.");
  KsSetDiagnosticHandler(nullptr);
  testing::internal::CaptureStderr();
  KsDiagnose("Skipping Unknown Node.\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Skipping Unknown Node.\n");
  EXPECT_EQ(seen.calls, 2);
}

TEST_F(DiagnosticsTest, AMessageLongerThanTheStackIsPostedWhole) {
  for (size_t n : {1000u, 1022u, 1023u, 1024u, 5000u, 1u << 20}) {
    SCOPED_TRACE(n);
    const std::string word(n, 'w');
    kstest::DiagnosticsCapture capture;
    KsDiagnose("Unknown Node Identifier %s\n", word.c_str());
    EXPECT_EQ(capture.Text(), "Unknown Node Identifier " + word + "\n");
  }
}

TEST_F(DiagnosticsTest, EachRepeatedKindIsSaidFiveTimesInAll) {
  kstest::DiagnosticsCapture capture;
  int posted = 0;
  for (int i = 0; i < 8; ++i) posted += KsDiagnoseRepeated(kKsSayBillboard, "Billboard %d\n", i);
  EXPECT_EQ(posted, kKsRepeatedMessageLimit);
  EXPECT_EQ(capture.Text(), "Billboard 0\nBillboard 1\nBillboard 2\nBillboard 3\nBillboard 4\n");
  // A turn taken for a message posted further in counts against the kind.
  EXPECT_TRUE(KsTakeRepeatedTurn(kKsSayIndexRange));
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(KsDiagnoseRepeated(kKsSayIndexRange, "index\n"));
  EXPECT_FALSE(KsTakeRepeatedTurn(kKsSayIndexRange));
  // Other kinds keep their own turns; a kind the table does not have is never said.
  EXPECT_TRUE(KsDiagnoseRepeated(kKsSayDroppedEvent, "dropped\n"));
  EXPECT_FALSE(KsDiagnoseRepeated(kKsRepeatedMessageKinds, "none\n"));
  EXPECT_EQ(capture.Messages(), 10);
  KsResetDiagnostics();
  kstest::DiagnosticsCapture after;
  EXPECT_TRUE(KsDiagnoseRepeated(kKsSayBillboard, "again\n"));
  EXPECT_EQ(after.Text(), "again\n");
}

TEST_F(DiagnosticsTest, PostingTakesNothingFromTheCountedHeap) {
  // Messages come while memory runs out and from destructors: posting one
  // must neither fail nor throw there.
  std::string seen;
  seen.reserve(1 << 16);
  KsSetDiagnosticHandler(
      [](const KsDiagnostic& m, void* context) {
        static_cast<std::string*>(context)->append(m.text, m.length);
      },
      &seen);
  const std::string word(4000, 'x');
  // The peak would show even a block given back before the call returns.
  KsResetHeapPeak();
  const size_t held = KsHeapHeld();
  KsDiagnose("KsPartition::ReadFile()\n  Too large for the memory available.\n");
  KsDiagnoseRepeated(kKsSayHolderRefused, "Failed to USE %s\n", word.c_str());
  EXPECT_EQ(KsHeapPeak(), held);
  EXPECT_EQ(KsHeapHeld(), held);
  EXPECT_EQ(seen.size(), std::strlen("KsPartition::ReadFile()\n  Too large for the memory "
                                     "available.\n") +
                             word.size() + std::strlen("Failed to USE \n"));
}

}  // namespace
