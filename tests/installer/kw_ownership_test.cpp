// What proves a place the product's: the record's entries inside the
// install folder, an uninstall entry carrying the product's record, the
// group folder the record says the install made, and targets that stay in
// the install folder after links.
#include <cstdio>
#include <string>
#include <vector>

#include "installer/core/kw_config.h"
#include "installer/core/kw_entry_owner.h"
#include "installer/core/kw_location.h"
#include "installer/core/kw_record.h"
#include "installer/core/kw_state.h"
#include "installer/core/kw_strings.h"
#include "tests/installer/kw_fixture.h"

namespace {

using KwOwnershipTest = KwFixture;

// Each case puts one entry into a fresh record's files or folders and checks KwRecordInside
// against C:\App\. An entry is either taken, in the spelling of its taken column, or ignored and
// returned verbatim, never both. For example, "C:/App/sub/x.dll" is taken as "C:\App\sub\x.dll",
// while "C:\App2\x.dll" is ignored because starting with the same text is not being inside.
TEST_F(KwOwnershipTest, OnlyRecordEntriesInsideTheInstallFolderAreTaken) {
  const struct {
    const char* what;
    bool folder;
    const char* entry;
    const char* taken;  // "" when ignored
  } cases[] = {
      {"a file of the install", false, "C:\\App\\app.exe", "C:\\App\\app.exe"},
      {"a file in a sub-folder", false, "C:\\App\\doc\\readme.txt", "C:\\App\\doc\\readme.txt"},
      {"a file named in another case", false, "c:\\app\\APP.EXE", "c:\\app\\APP.EXE"},
      {"a file climbing out with ..", false, "C:\\App\\..\\Windows\\win.ini", ""},
      {"a file climbing out from a sub-folder", false, "C:\\App\\sub\\..\\..\\x.dll", ""},
      {"a file in a folder that only starts like it", false, "C:\\App2\\x.dll", ""},
      {"a file elsewhere", false, "D:\\Other\\x.dll", ""},
      {"the install folder as a file", false, "C:\\App\\", ""},
      {"a file spelled with a dot", false, "C:\\App\\.\\x.dll", "C:\\App\\x.dll"},
      {"a file with forward slashes", false, "C:/App/sub/x.dll", "C:\\App\\sub\\x.dll"},
      {"a folder of the install", true, "C:\\App\\sub\\", "C:\\App\\sub\\"},
      {"a folder without its backslash", true, "C:\\App\\sub", "C:\\App\\sub\\"},
      {"the install folder itself", true, "C:\\App\\", "C:\\App\\"},
      {"a foreign empty folder reached with ..", true, "C:\\App\\..\\ForeignEmpty\\", ""},
      {"the user's Documents reached with ..", true, "C:\\App\\..\\users\\root\\Documents\\", ""},
      {"a folder above the install folder", true, "C:\\", ""},
      {"the install folder's parent", true, "C:\\App\\..\\", ""},
      {"a sub-folder climbing back in", true, "C:\\App\\sub\\..\\sub2\\", "C:\\App\\sub2\\"},
      {"dots and blanks that climb out", true, "C:\\App\\. .\\..\\Other\\", ""},
      {"a folder on a share", true, "\\\\srv\\share\\App\\", ""},
  };
  // A new record and a new ignored list for each case keep one case's entry out of the next case's
  // results.
  for (const auto& c : cases) {
    KwInstallRecord read;
    (c.folder ? read.folders : read.files).push_back(c.entry);
    std::vector<std::string> ignored;
    KwInstallRecord taken = KwRecordInside(read, "C:\\App\\", &ignored);
    const std::vector<std::string>& list = c.folder ? taken.folders : taken.files;
    // A non-empty taken column means the entry must survive in its normalized form, and the check
    // on ignored confirms that a taken entry is not also reported.
    if (c.taken[0]) {
      // ASSERT_EQ returns from the whole test on a mismatch, so list[0] is never read from an
      // empty list.
      ASSERT_EQ(list.size(), 1u) << c.what;
      EXPECT_EQ(list[0], c.taken) << c.what;
      EXPECT_TRUE(ignored.empty()) << c.what;
    } else {
      EXPECT_TRUE(list.empty()) << c.what;
      // An ignored entry is reported as it was written, for example "C:\App\..\Windows\win.ini"
      // itself, not its resolved form.
      EXPECT_EQ(ignored, std::vector<std::string>{c.entry}) << c.what;
    }
  }
  // A location that is a root takes nothing at all.
  std::vector<std::string> ignored;
  KwInstallRecord read;
  read.files = {"C:\\x.dll"};
  read.folders = {"C:\\"};
  // "C:\.\" resolves to the root C:\, so even C:\x.dll and C:\, which lie under it, are both
  // ignored, giving two ignored entries.
  KwInstallRecord taken = KwRecordInside(read, "C:\\.\\", &ignored);
  EXPECT_TRUE(taken.files.empty() && taken.folders.empty());
  EXPECT_EQ(ignored.size(), 2u);
}

// KwIgnoredSummary gives nothing for no entries, a sentence quoting the one entry for a single
// entry, and a count with the first entry for many. The non-empty expected texts begin with a
// space.
TEST_F(KwOwnershipTest, IgnoredEntriesAreNamedInTheSummary) {
  EXPECT_EQ(KwIgnoredSummary({}), "");
  EXPECT_EQ(KwIgnoredSummary({"C:\\App\\..\\Docs\\"}),
            " The install record's entry \"C:\\App\\..\\Docs\\\" lies outside the install "
            "folder and was ignored.");
  // 20000 copies of one path check that a large list is summarized by its count and first entry
  // rather than listed in full.
  std::vector<std::string> many(20000, "C:\\Elsewhere\\x.dll");
  EXPECT_EQ(KwIgnoredSummary(many),
            " 20000 entries of the install record lie outside the install folder and were "
            "ignored, the first \"C:\\Elsewhere\\x.dll\".");
}

// The group counts as made by the install when the record's group names the same folder after
// case, a trailing backslash and ".." are settled. For example, "C:\Menu\Programs\x\..\Sample
// Viewer\" matches. An empty record group, another folder, the parent, a root or a bare name all
// give 0.
TEST_F(KwOwnershipTest, GroupFolderIsRemovedOnlyWhenTheRecordSaysTheInstallMadeIt) {
  const char kGroup[] = "C:\\Menu\\Programs\\Sample Viewer";
  const struct {
    const char* what;
    const char* recorded;
    bool made;
  } cases[] = {
      {"made by the install", "C:\\Menu\\Programs\\Sample Viewer\\", true},
      {"made, named in another case", "c:\\menu\\programs\\SAMPLE VIEWER", true},
      {"made, spelled with ..", "C:\\Menu\\Programs\\x\\..\\Sample Viewer\\", true},
      {"there before the install", "", false},
      {"the record names another folder", "C:\\Menu\\Programs\\StartUp\\", false},
      {"the record names the Programs folder", "C:\\Menu\\Programs\\", false},
      {"the record names a root", "C:\\", false},
      {"the record names no full path", "Sample Viewer", false},
  };
  for (const auto& c : cases) {
    KwInstallRecord record;
    record.group = c.recorded;
    EXPECT_EQ(KwGroupMadeByInstall(record, kGroup), c.made ? 1 : 0) << c.what;
  }
  KwInstallRecord record;
  record.group = "C:\\";
  // Even when the record and the group agree exactly, a root is not reported as made by the
  // install.
  EXPECT_EQ(KwGroupMadeByInstall(record, "C:\\"), 0);
}

// Whatever the record says, a shell folder is never the install's group:
// the uninstall keeps Startup, Programs, Desktop and the others.
TEST_F(KwOwnershipTest, AShellFolderIsNeverRemovedAsTheGroup) {
  // The shell folders come in mixed spellings, with and without a trailing backslash, so matching
  // must not depend on either.
  const std::vector<std::string> shell = {"C:\\Menu\\Programs", "C:\\Menu\\Programs\\StartUp\\",
                                          "C:\\Users\\me\\Desktop", "C:\\Users\\me\\Documents",
                                          "C:\\Menu"};
  const struct {
    const char* what;
    const char* group;
    const char* recorded;
    bool removed;
  } cases[] = {
      {"the group the install made", "C:\\Menu\\Programs\\Sample Viewer",
       "C:\\Menu\\Programs\\Sample Viewer\\", true},
      {"Startup, recorded as made", "C:\\Menu\\Programs\\StartUp", "C:\\Menu\\Programs\\StartUp\\",
       false},
      {"Startup in another case", "C:\\Menu\\Programs\\startup", "c:\\menu\\programs\\STARTUP",
       false},
      {"Programs itself", "C:\\Menu\\Programs\\", "C:\\Menu\\Programs", false},
      {"the Desktop", "C:\\Users\\me\\Desktop", "C:\\Users\\me\\Desktop\\", false},
      {"Documents spelled with ..", "C:\\Users\\me\\x\\..\\Documents", "C:\\Users\\me\\Documents\\",
       false},
      {"a group the install did not make", "C:\\Menu\\Programs\\Sample Viewer", "", false},
  };
  // KwMayRemoveGroup needs both conditions: the record says the install made the group, and the
  // group is none of the shell folders. Startup recorded as made is still kept.
  for (const auto& c : cases) {
    KwInstallRecord record;
    record.group = c.recorded;
    EXPECT_EQ(KwMayRemoveGroup(record, c.group, shell), c.removed ? 1 : 0) << c.what;
  }
  // "C:\Menu\" matches "C:\Menu" despite the backslash. A folder merely under a shell folder does
  // not match, and an empty path matches nothing.
  EXPECT_EQ(KwIsOneOfFolders("C:\\Menu\\", shell), 1);
  EXPECT_EQ(KwIsOneOfFolders("C:\\Menu\\Other", shell), 0);
  EXPECT_EQ(KwIsOneOfFolders("", shell), 0);
}

// A shortcut or the opened document points only at a file this run wrote
// or the earlier install's record names.
TEST_F(KwOwnershipTest, TargetsAreOnlyFilesTheInstallWrote) {
  // written stands for what this run wrote, and previous for the earlier install's record.
  // KwInstallWrote accepts a path named by either list, compared in any case.
  KwInstallRecord written, previous;
  written.files = {"C:\\App\\app.exe"};
  previous.files = {"C:\\App\\old.dll"};
  const struct {
    const char* what;
    const char* path;
    bool ours;
  } cases[] = {
      {"written by this run", "C:\\App\\app.exe", true},
      {"written, named in another case", "c:\\app\\APP.EXE", true},
      {"named by the earlier record", "C:\\App\\old.dll", true},
      {"a file that was there", "C:\\App\\foreign.exe", false},
      {"the install folder", "C:\\App\\", false},
      {"nothing", "", false},
  };
  // The install folder and an empty path are rejected because only named files count, not the
  // folder that holds them.
  for (const auto& c : cases)
    EXPECT_EQ(KwInstallWrote(c.path, written, previous), c.ours ? 1 : 0) << c.what;
}

// KwJudgeEntry classifies the uninstall entry for folder SampleView, title Sample Viewer and
// program Kitwright.exe as none, ours or foreign. When the record carries a title, that title
// decides. Otherwise the entry is ours only when its command runs Kitwright.exe beside a
// Kitwright.INF whose Title is exactly Sample Viewer and whose Folder is SampleView in any case.
TEST_F(KwOwnershipTest, AnUninstallEntryIsOursOnlyWithTheProductsRecord) {
  const char kConfig[] = "C:\\App\\Kitwright.INF";
  const struct {
    const char* what;
    bool exists;
    const char* display;
    const char* uninstall;
    bool has_record;
    const char* record_title;
    const char* config_title;  // of C:\App\Kitwright.INF; null: none
    KwEntryOwner owner;
    // Cases that omit this member keep SampleView, which is the folder the judge is asked about.
    const char* config_folder = "SampleView";  // its Folder
  } cases[] = {
      {"no entry", false, "", "", false, "", nullptr, KwEntryOwner::kNone},
      {"our record", true, "Sample Viewer", "\"C:\\App\\Kitwright.exe\" /r", true, "Sample Viewer",
       nullptr, KwEntryOwner::kOurs},
      {"our record, the entry's text edited", true, "Renamed", "\"D:\\x.exe\"", true,
       "Sample Viewer", nullptr, KwEntryOwner::kOurs},
      {"another product's record", true, "Sample Viewer", "\"C:\\App\\Kitwright.exe\" /r", true,
       "Other Product", "Sample Viewer", KwEntryOwner::kForeign},
      {"a foreign entry showing our title", true, "Sample Viewer",
       "\"C:\\Program Files\\Foreign\\app.exe\" /r", false, "", nullptr, KwEntryOwner::kForeign},
      {"a foreign entry without a name", true, "", "", false, "", nullptr, KwEntryOwner::kForeign},
      {"an earlier install without a record", true, "Sample Viewer",
       "\"C:\\App\\Kitwright.exe\" /r", false, "", "Sample Viewer", KwEntryOwner::kOurs},
      {"an earlier install, names in another case", true, "Sample Viewer",
       "\"c:\\app\\KITWRIGHT.EXE\" /r", false, "", "Sample Viewer", KwEntryOwner::kOurs},
      {"a record without its title, our configuration", true, "x", "\"C:\\App\\Kitwright.exe\" /r",
       true, "", "Sample Viewer", KwEntryOwner::kOurs},
      {"an installer beside another configuration", true, "Sample Viewer",
       "\"C:\\App\\Kitwright.exe\" /r", false, "", "Other Product", KwEntryOwner::kForeign},
      {"a program of another name beside our configuration", true, "Sample Viewer",
       "\"C:\\App\\app.exe\" /r", false, "", "Sample Viewer", KwEntryOwner::kForeign},
      {"a title that differs in case", true, "Sample Viewer", "\"C:\\App\\Kitwright.exe\" /r",
       false, "", "SAMPLE VIEWER", KwEntryOwner::kForeign},
      {"an installer without its configuration", true, "Sample Viewer",
       "\"C:\\App\\Kitwright.exe\" /r", false, "", nullptr, KwEntryOwner::kForeign},
      {"our title beside another Folder", true, "Sample Viewer", "\"C:\\App\\Kitwright.exe\" /r",
       false, "", "Sample Viewer", KwEntryOwner::kForeign, "OtherFolder"},
      {"our title without a Folder", true, "Sample Viewer", "\"C:\\App\\Kitwright.exe\" /r", false,
       "", "Sample Viewer", KwEntryOwner::kForeign, ""},
      {"our Folder in another case", true, "Sample Viewer", "\"C:\\App\\Kitwright.exe\" /r", false,
       "", "Sample Viewer", KwEntryOwner::kOurs, "sampleview"},
  };
  // Each pass resets the fixture's entry, facts and configuration files, so ReadEntry and
  // ReadConfigValue answer only for the current case.
  for (const auto& c : cases) {
    entry_ = c.exists;
    facts_ = KwEntryFacts{c.display, c.uninstall, c.has_record, c.record_title};
    config_titles_.clear();
    // A null config_title leaves no configuration file, so ReadConfigValue returns 0 for every
    // path.
    if (c.config_title) config_titles_[kConfig] = c.config_title;
    config_folder_ = c.config_folder;
    std::string shown;
    EXPECT_EQ(KwJudgeEntry("SampleView", "Sample Viewer", "Kitwright.exe", &shown), c.owner)
        << c.what;
    // The configuration is refused exactly when the entry is another's,
    // which the refusal names.
    Set("Install", "Title", "Sample Viewer");
    Set("Install", "Folder", "SampleView");
    KwCopy(KwGlobal().program_file, sizeof KwGlobal().program_file, "Kitwright.exe");
    EXPECT_EQ(KwLoadConfig(), c.owner == KwEntryOwner::kForeign ? 0 : 1) << c.what;
    if (c.owner == KwEntryOwner::kForeign) {
      // The refusal names the entry's display name, or the folder SampleView when the entry shows
      // none, as in the nameless foreign entry.
      EXPECT_STREQ(KwGlobal().owner, c.display[0] ? c.display : "SampleView") << c.what;
    }
  }
}

TEST_F(KwOwnershipTest, TargetsMustStayInsideTheInstallFolderAfterLinks) {
  const struct {
    const char* what;
    const char* target;
    bool inside;
  } cases[] = {
      {"the program", "C:\\App\\app.exe", true},
      {"a document in a sub-folder", "C:\\App\\doc\\readme.txt", true},
      {"through a folder link to a foreign folder", "C:\\App\\sub\\evil.exe", false},
      {"a file link to a foreign program", "C:\\App\\tool.exe", false},
      {"a link that leads back inside", "C:\\App\\back\\app.exe", true},
      {"the install folder itself", "C:\\App\\", false},
      {"climbing out with ..", "C:\\App\\..\\Evil\\evil.exe", false},
      {"a folder that only starts like it", "C:\\App2\\app.exe", false},
  };
  // Only the first matching prefix is rewritten. C:\App\sub\evil.exe becomes C:\Evil\evil.exe,
  // outside, while C:\App\back\app.exe becomes C:\App\real\app.exe, still inside.
  Links() = {{"C:\\App\\sub\\", "C:\\Evil\\"},
             {"C:\\App\\tool.exe", "C:\\Windows\\notepad.exe"},
             {"C:\\App\\back\\", "C:\\App\\real\\"}};
  // FinalThroughLinks reads Links() on every call, so the reassignments below take effect without
  // setting the hook again.
  KwPlatformHooks().final_path = &FinalThroughLinks;
  for (const auto& c : cases)
    EXPECT_EQ(KwFinalInside(c.target, "C:\\App\\"), c.inside ? 1 : 0) << c.what;
  // The install folder reached through a link is followed the same way.
  Links() = {{"Q:\\", "Z:\\data\\q\\"}};
  EXPECT_EQ(KwFinalInside("Q:\\App\\app.exe", "Q:\\App\\"), 1);
  EXPECT_EQ(KwFinalInside("Z:\\data\\q\\App\\app.exe", "Q:\\App\\"), 1);
  EXPECT_EQ(KwFinalInside("Q:\\Other\\app.exe", "Q:\\App\\"), 0);
  // A location that leads to a root contains nothing.
  Links() = {{"C:\\Root\\", "D:\\"}};
  EXPECT_EQ(KwFinalInside("C:\\Root\\app.exe", "C:\\Root\\"), 0);
}

}  // namespace
