/*
 * Exercises the base field protocol that every field class shares. A Set runs the BeforeSet and
 * AfterSet hooks around the change. A field given an owner through Init then sends that owner an
 * invalidate and a changed notice naming the member and the class. The tests also check that
 * CopyTo refuses differing class names, that base KsField operations report misuse, that the
 * factory maps each type keyword to its class, and that a diagnostic of several lines is posted
 * once. DiagnosticsCapture collects what the code reports, so each test can compare the exact
 * text.
 */
#include "scenegraph/core/fields/field.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "scenegraph/core/diagnostics_capture.h"
#include "scenegraph/core/fields/field_factory.h"
#include "scenegraph/core/fields/mf_fields.h"
#include "scenegraph/core/fields/sf_fields.h"
#include "scenegraph/core/reading/read_errors.h"
#include "scenegraph/core/reading/word_convert.h"
#include "scenegraph/core/field_test_util.h"

namespace {

using kstest::ProbeNode;

// Records the hooks together with the value they see.
class LoggedSFInt : public KsSFInt {
 public:
  // BeforeSet runs before the new value is stored and AfterSet runs after it, so the log shows the
  // old value and then the new one. The log pointer must be assigned before the first Set.
  void BeforeSet() override { log->push_back("before " + std::to_string(Get())); }
  void AfterSet() override { log->push_back("after " + std::to_string(Get())); }
  // Points either at a local vector or at the ProbeNode's own log, so hook lines and owner notices
  // land in one ordered sequence.
  std::vector<std::string>* log = nullptr;
};

TEST(KsFieldProtocol, FreeFieldRunsHooksAndNotifiesNobody) {
  std::vector<std::string> log;
  LoggedSFInt f;
  f.log = &log;
  EXPECT_EQ(f.Set(5), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"before 0", "after 5"}));
  // With no owner, ValueChanged has nobody to tell and returns 0.
  EXPECT_EQ(f.ValueChanged(), 0);
  EXPECT_EQ(f.GetOwner(), nullptr);
  EXPECT_EQ(f.GetMemberName(), nullptr);
}

TEST(KsFieldProtocol, OwnedFieldNotifiesItsOwnerAfterTheHooks) {
  ProbeNode owner;
  LoggedSFInt f;
  f.log = &owner.log;
  // The second argument is the flag GetNoPropagate reads back. The third is the member name that
  // appears in the owner's changed notice.
  f.Init(&owner, 1, "count");
  EXPECT_EQ(f.GetNoPropagate(), 1);
  f.Set(7);
  // The hooks run first, then the owner is invalidated, then it is told which member changed, by
  // name and class.
  EXPECT_EQ(owner.log, (std::vector<std::string>{"before 0", "after 7", "invalidate",
                                                 "changed count KsSFInt"}));
  // An eventOut registration clears the flag; the notice is the same.
  f.SetNoPropagate(0);
  owner.log.clear();
  EXPECT_EQ(f.Set(8), 0);
  EXPECT_EQ(owner.log, (std::vector<std::string>{"before 7", "after 8", "invalidate",
                                                 "changed count KsSFInt"}));
  // A second Init overwrites the flag given by the first.
  f.Init(&owner, 0, "count");
  EXPECT_EQ(f.GetNoPropagate(), 0);
}

TEST(KsFieldProtocol, FailingOwnerOnlyWarns) {
  ProbeNode owner;
  // Makes ProbeNode's changed handler return 1. Set still returns 0 and stores the value, and the
  // failure only produces a warning.
  owner.changedResult = 1;
  KsSFFloat f;
  f.Init(&owner, 0, "speed");
  kstest::DiagnosticsCapture capture;
  EXPECT_EQ(f.Set(2.0f), 0);
  EXPECT_EQ(capture.Take(),
            "Warning   KsField::ValueChanged()\n  OwnerMemberChanged returned KS_ERR.\n");
  EXPECT_EQ(f.Get(), 2.0f);
}

TEST(KsFieldProtocol, CopyToNeedsTheSameClassName) {
  KsSFFloat from;
  KsSFTime time;
  from.Set(1.5f);
  time.Set(9.0f);
  kstest::DiagnosticsCapture capture;
  // The check compares class names, not value layout: KsSFFloat and KsSFTime both hold a float,
  // yet the copy is refused, 1 is returned and the target keeps 9.0.
  EXPECT_EQ(from.CopyTo(&time), 1);
  EXPECT_EQ(capture.Take(),
            "KsField::CopyTo()\n  Attempted to copy between different types.\n"
            "  Original : KsSFFloat\n  Target   : KsSFTime\n");
  EXPECT_EQ(time.Get(), 9.0f);

  ProbeNode owner;
  KsSFFloat to;
  to.Init(&owner, 1, "speed");
  // When the class names match, the value is copied and the target's owner is notified, not the
  // source's.
  EXPECT_EQ(from.CopyTo(&to), 0);
  EXPECT_EQ(to.Get(), 1.5f);
  EXPECT_EQ(owner.log, (std::vector<std::string>{"invalidate", "changed speed KsSFFloat"}));

  // MFTime shares MFFloat's list but is a different type.
  KsMFFloat floats;
  KsMFTime times;
  EXPECT_EQ(floats.CopyTo(&times), 1);
}

TEST(KsFieldProtocol, BaseOperationsReportMisuse) {
  KsField f;
  EXPECT_STREQ(f.GetClassName(), "KsField");
  kstest::FieldInput in("word");
  kstest::DiagnosticsCapture capture;
  // The base Realize reports the word it was given, with the owner's class, and fails with 1.
  EXPECT_EQ(in.RealizeInto(f), 1);
  EXPECT_EQ(capture.Take(),
            "KsField::Realize is called.\nThis function must not called.\n"
            "Owner class = KsField\nString = word\n");
  KsField g;
  // Both sides are KsField, so the class-name check passes and the call reaches the base
  // ExecCopyTo, which reports and fails.
  EXPECT_EQ(f.CopyTo(&g), 1);
  EXPECT_EQ(capture.Take(), "KsField::ExecCopyTo() is called.\n  This must not be called.\n");
  // The base class prints nothing, collects no nodes and has nothing to duplicate.
  EXPECT_EQ(kstest::PrintOf(f), "");
  EXPECT_EQ(f.CollectNodes(nullptr), nullptr);
  EXPECT_EQ(f.ApplyDuplicate(nullptr), 0);
}

// One row per type keyword: the word, its position in the keyword table and the class it creates.
struct KeywordCase {
  const char* keyword;
  int index;
  const char* className;
};

TEST(KsFieldFactory, EveryKeywordMakesItsClass) {
  // SFInt32 and MFInt32 sit at 22 and 23 as extra spellings, and they create the same classes as
  // SFInt and MFInt.
  const KeywordCase cases[] = {
      {"SFInt", 0, "KsSFInt"},           {"SFFloat", 1, "KsSFFloat"},
      {"SFVec2f", 2, "KsSFVec2f"},       {"SFVec3f", 3, "KsSFVec3f"},
      {"SFRotation", 4, "KsSFRotation"}, {"SFString", 5, "KsSFString"},
      {"SFTime", 6, "KsSFTime"},         {"SFColor", 7, "KsSFColor"},
      {"SFBool", 8, "KsSFBool"},         {"SFImage", 9, "KsSFImage"},
      {"SFNode", 10, "KsSFNode"},        {"MFInt", 11, "KsMFInt"},
      {"MFFloat", 12, "KsMFFloat"},      {"MFVec2f", 13, "KsMFVec2f"},
      {"MFVec3f", 14, "KsMFVec3f"},      {"MFRotation", 15, "KsMFRotation"},
      {"MFString", 16, "KsMFString"},    {"MFTime", 17, "KsMFTime"},
      {"MFColor", 18, "KsMFColor"},      {"MFBool", 19, "KsMFBool"},
      {"MFImage", 20, "KsMFImage"},      {"MFNode", 21, "KsMFNode"},
      {"SFInt32", 22, "KsSFInt"},        {"MFInt32", 23, "KsMFInt"},
  };
  // Fails if a type keyword is added without a matching row here.
  ASSERT_EQ(sizeof(cases) / sizeof(cases[0]), static_cast<size_t>(KS_FIELD_TYPE_COUNT));
  const char* const* table = KsFieldTypeKeywords();
  // The keyword table ends in a null entry at index KS_FIELD_TYPE_COUNT.
  EXPECT_EQ(table[KS_FIELD_TYPE_COUNT], nullptr);
  for (const KeywordCase& c : cases) {
    SCOPED_TRACE(c.keyword);
    EXPECT_EQ(KsKeywordIndex(c.keyword, table), c.index);
    KsField* f = KsCreateField(c.keyword);
    ASSERT_NE(f, nullptr);
    EXPECT_STREQ(f->GetClassName(), c.className);
    // Every created field returns KsObject's class record from GetClassInfo.
    EXPECT_EQ(f->GetClassInfo(), KsObject::ClassRecord());
    EXPECT_EQ(f->GetOwner(), nullptr);
    // The factory's result belongs to the caller.
    delete f;
  }
}

TEST(KsFieldFactory, UnknownKeywordsAreReported) {
  // Matching is case sensitive, and a keyword needs its SF or MF prefix: "sffloat" and "Int32"
  // both fail.
  for (const char* word : {"sffloat", "SFVec4f", "Int32"}) {
    SCOPED_TRACE(word);
    kstest::DiagnosticsCapture capture;
    EXPECT_EQ(KsCreateField(word), nullptr);
    EXPECT_EQ(capture.Take(), std::string("KsCreateField()\n  Unknown Field Type ") + word + "\n");
  }
  EXPECT_EQ(KsKeywordIndex("SFVec4f", KsFieldTypeKeywords()), -1);
}

// A message of several lines, some of them conditional, reaches whoever
// listens as one message, not line by line.
TEST(KsFieldMessages, SeveralLinesArePostedAsOneMessage) {
  KsSFFloat from;
  KsSFTime time;
  KsMFInt list;
  KsSFImage image;
  // Each raiser produces a report of several lines: a copy between types, Get(3) on an empty list,
  // an unknown keyword, a pixel too large for unit 2, and two float replacements.
  const std::function<void()> raisers[] = {
      [&] { from.CopyTo(&time); },
      [&] { list.Get(3); },
      [&] { KsCreateField("SFVec4f"); },
      [&] {
        kstest::FieldInput in("1 1 2 0x12345");
        in.RealizeInto(image);
      },
      [&] { KsPrintFloatReplaced(kKsFloatOutOfRange, "1e39", 1); },
      [&] { KsPrintFloatReplaced(kKsFloatNotDecimal, "nan", 3); },
  };
  int row = 0;
  for (const auto& raise : raisers) {
    SCOPED_TRACE(row++);
    kstest::DiagnosticsCapture capture;
    raise();
    // Messages counts separate posts, and the newline count shows the one post really spans lines.
    EXPECT_EQ(capture.Messages(), 1);
    EXPECT_GE(std::count(capture.Text().begin(), capture.Text().end(), '\n'), 2);
  }
}

}  // namespace
