// What the installer may write and the uninstaller may delete, with the
// cases that would reach another program's or the user's files as a table.
#include <cstdio>
#include <string>
#include <vector>

#include "installer/core/kw_config.h"
#include "installer/core/kw_location.h"
#include "installer/core/kw_normalize.h"
#include "installer/core/kw_removal.h"
#include "installer/core/kw_shortcuts.h"
#include "installer/core/kw_strings.h"
#include "installer/core/kw_uninstall.h"
#include "tests/installer/kw_fixture.h"

namespace {

// Each enumerator picks one branch of Allowed, and that branch decides how a row's context and
// input are fed to the code under test and what result counts as allowed.
enum class Rule {
  kInstallEntry,  // input: Install entry 1; allowed: the configuration is accepted
  kGroupEntry,    // input: Group entry 1; allowed: the configuration is accepted
  kProgramsLink,  // context: title; input: a file in the Programs folder; allowed: removal deletes it
  kUninstallSource,  // context: registered program; input: running copy; allowed: it may uninstall
  kRegEntry,         // input: Reg entry; allowed: a key is deleted
  kWalk,  // context: "dir", "link-dir", "link-file" or "file"; allowed: entered or deleted unasked
  kStageCopy,      // context: temporary folder; input: running copy; allowed: deleted at restart
  kLocation,       // input: install location as typed or configured; allowed: accepted
  kConfigFolder,   // input: Folder; allowed: the default location it gives is accepted
  kRegistered,     // input: UninstallString; allowed: the location read back is accepted
  kStagePath,      // input: the second stage's "x" path; allowed: taken as an installed copy
  kSameFolder,     // context, input: two folders in a Latin code page; allowed: the same folder
  kFinalLocation,  // context: "named=>final" prefix a link or mapped drive leads to; input: location; allowed: accepted
  kLocationText,   // input: location as typed; allowed: nothing in its text is refused
  kRegConfig,      // input: Reg entry 1; allowed: the configuration is accepted
  kOpen,           // input: Open; allowed: the configuration is accepted
  kOwner,  // context: another product's registered folder; input: location; allowed: not that product's
};

// One row of kCases: what is printed when the row fails, context is left empty by rules that do
// not read it, and allowed is the outcome that Allowed must return for the row to pass.
struct Case {
  const char* what;
  Rule rule;
  const char* context;
  const char* input;
  bool allowed;
};

// The Programs folder root given to KwShortcutFiles with kKwPrograms; kProgramsLink inputs are
// spelled under this prefix so that the shortcut files listed under it can be compared with them.
const char kPrograms[] = "C:\\Menu\\Programs\\";

// The test checks the rows one by one, in order, and Allowed rebuilds the configuration for each.
// Most refused rows sit beside an accepted one that differs in a single detail, such as WINDOWS2
// beside WINDOWS or Foreign2 beside Foreign, so a check that refuses too much also fails. The
// double-byte kUninstallSource row depends on the ShiftJisLead hook that the test installs before
// the loop. The accepted kStageCopy row passes its temporary folder without a trailing backslash
// and in another case.
const Case kCases[] = {
    {"title names an existing group: a foreign shortcut in it", Rule::kProgramsLink, "Accessories",
     "C:\\Menu\\Programs\\Accessories\\Notepad.lnk", false},
    {"title names an existing group: the configuration's own shortcut", Rule::kProgramsLink,
     "Accessories", "C:\\Menu\\Programs\\Accessories\\Viewer.lnk", true},
    {"title that climbs out of the Programs folder", Rule::kProgramsLink, "..\\Startup",
     "C:\\Menu\\Startup\\Viewer.lnk", false},
    {"copy run from a downloads folder", Rule::kUninstallSource, "C:\\App\\SETUP.EXE",
     "C:\\Downloads\\SETUP.EXE", false},
    {"copy in a folder whose name extends the install folder's", Rule::kUninstallSource,
     "C:\\App\\SETUP.EXE", "C:\\App2\\SETUP.EXE", false},
    {"copy in a sub-folder of the install folder", Rule::kUninstallSource, "C:\\App\\SETUP.EXE",
     "C:\\App\\old\\SETUP.EXE", false},
    {"no uninstall entry for the title", Rule::kUninstallSource, "", "C:\\Downloads\\SETUP.EXE",
     false},
    {"double-byte names differing only in a second byte", Rule::kUninstallSource,
     "C:\\\x95\x41\\SETUP.EXE", "C:\\\x95\x61\\SETUP.EXE", false},
    {"the installed copy, named in another case", Rule::kUninstallSource, "C:\\App\\SETUP.EXE",
     "c:\\app\\setup.exe", true},
    {"destination climbing with ..", Rule::kInstallEntry, "", "app.exe,..\\..\\WINDOWS\\win.ini",
     false},
    {"source climbing with .. as its own destination", Rule::kInstallEntry, "", "..\\outside.exe",
     false},
    {".. hidden in the middle", Rule::kInstallEntry, "", "app.exe,sub\\..\\..\\x.exe", false},
    {".. with forward slashes", Rule::kInstallEntry, "", "app.exe,sub/../../x.exe", false},
    {"dots and blanks that Windows reads as ..", Rule::kInstallEntry, "", "app.exe,. . \\x.exe",
     false},
    {"absolute destination", Rule::kInstallEntry, "", "app.exe,\\WINDOWS\\x.exe", false},
    {"destination on a drive", Rule::kInstallEntry, "", "app.exe,C:\\WINDOWS\\x.exe", false},
    {"drive-relative destination", Rule::kInstallEntry, "", "app.exe,D:x.exe", false},
    {"network destination", Rule::kInstallEntry, "", "app.exe,\\\\srv\\share\\x.exe", false},
    {"destination naming a folder", Rule::kInstallEntry, "", "app.exe,sub\\", false},
    {"destination in a sub-folder", Rule::kInstallEntry, "", "app.exe,data\\sub\\x.bin", true},
    {"name that only starts with dots", Rule::kInstallEntry, "", "..app.exe", true},
    {"shortcut name climbing out of the group", Rule::kGroupEntry, "",
     "..\\..\\Startup\\Evil,app.exe", false},
    {"shortcut name with a sub-folder", Rule::kGroupEntry, "", "Tools\\Viewer,app.exe", false},
    {"plain shortcut name", Rule::kGroupEntry, "", "Viewer,app.exe", true},
    {"empty Reg subkey", Rule::kRegEntry, "", "HKEY_CURRENT_USER\\", false},
    {"backslash-led Reg subkey", Rule::kRegEntry, "", "HKEY_CURRENT_USER\\\\Software", false},
    {"backslashes only", Rule::kRegEntry, "", "HKEY_LOCAL_MACHINE\\\\\\", false},
    {"bare root", Rule::kRegEntry, "", "HKEY_CLASSES_ROOT", false},
    {"key strictly under a root", Rule::kRegEntry, "", "HKEY_CURRENT_USER\\Software\\Vendor", true},
    {"junction inside the install folder pointing outside", Rule::kWalk, "link-dir", "data", false},
    {"symbolic link named like a help index", Rule::kWalk, "link-file", "APP.GID", false},
    {"user's file", Rule::kWalk, "file", "notes.txt", false},
    {"help index", Rule::kWalk, "file", "APP.GID", true},
    {"real sub-folder", Rule::kWalk, "dir", "data", true},
    {"the system folder's file of the installer's name", Rule::kStageCopy, "C:\\TEMP\\",
     "C:\\WINDOWS\\SYSTEM32\\SETUP.EXE", false},
    {"a file of the installer's name in the temporary folder", Rule::kStageCopy, "C:\\TEMP\\",
     "C:\\TEMP\\SETUP.EXE", false},
    {"a staged name in another folder", Rule::kStageCopy, "C:\\TEMP\\",
     "C:\\TEMP\\sub\\KwUninstall-7.exe", false},
    {"a staged name with more after its number", Rule::kStageCopy, "C:\\TEMP\\",
     "C:\\TEMP\\KwUninstall-7x.exe", false},
    {"a staged folder without its number", Rule::kStageCopy, "C:\\TEMP\\",
     "C:\\TEMP\\KwUninstall-\\KwUninstall.exe", false},
    {"another program in a staged folder", Rule::kStageCopy, "C:\\TEMP\\",
     "C:\\TEMP\\KwUninstall-7\\SETUP.EXE", false},
    {"a staged copy loose in the temporary folder", Rule::kStageCopy, "C:\\TEMP\\",
     "C:\\TEMP\\KwUninstall.exe", false},
    {"the copy the first stage made", Rule::kStageCopy, "C:\\TEMP",
     "c:\\temp\\KWUNINSTALL-7\\kwuninstall.exe", true},
    {"a drive root spelled with a dot", Rule::kLocation, "", "C:\\.\\", false},
    {"a drive root spelled with two backslashes", Rule::kLocation, "", "C:\\\\", false},
    {"a drive root reached from the Windows folder", Rule::kLocation, "", "C:\\Windows\\..\\",
     false},
    {"a drive root reached from Program Files", Rule::kLocation, "", "C:\\Program Files\\..\\",
     false},
    {"a drive root behind dots and blanks", Rule::kLocation, "", "C:\\App\\. .\\..\\", false},
    {"a drive root with forward slashes", Rule::kLocation, "", "C:/App/../", false},
    {"a share root", Rule::kLocation, "", "\\\\srv\\share\\App\\..\\", false},
    {"the Windows folder in another case", Rule::kLocation, "", "c:\\windows\\", false},
    {"the Windows folder with a trailing dot", Rule::kLocation, "", "C:\\WINDOWS.\\", false},
    {"the system folder", Rule::kLocation, "", "C:\\WINDOWS\\system32\\", false},
    {"the system folder reached from elsewhere", Rule::kLocation, "",
     "C:\\App\\..\\WINDOWS\\.\\SYSTEM32\\", false},
    {"a folder holding the Windows folder", Rule::kLocation, "", "C:\\OS\\..\\", false},
    {"Program Files itself", Rule::kLocation, "", "C:\\Program Files\\", false},
    {"the user's profile", Rule::kLocation, "", "C:\\Users\\me\\", false},
    {"another user's profile", Rule::kLocation, "", "C:\\Users\\other\\", false},
    {"the profiles folder", Rule::kLocation, "", "C:\\Users\\", false},
    {"a folder that only starts like the Windows folder", Rule::kLocation, "", "C:\\WINDOWS2\\",
     true},
    {"a folder inside the Windows folder", Rule::kLocation, "", "C:\\WINDOWS\\Viewer\\", false},
    {"a folder in the user's profile", Rule::kLocation, "", "C:\\Users\\me\\Apps\\Viewer\\", true},
    {"a folder under Program Files, spelled with dots", Rule::kLocation, "",
     "C:\\Program Files\\.\\Viewer\\", true},
    {"Folder=.. climbs out of Program Files", Rule::kConfigFolder, "", "..", false},
    {"Folder=. is Program Files itself", Rule::kConfigFolder, "", ".", false},
    {"a plain Folder", Rule::kConfigFolder, "", "SampleView", true},
    {"an entry edited to a root with a dot", Rule::kRegistered, "", "\"C:\\.\\SETUP.EXE\" /r",
     false},
    {"an entry reaching the root through the Windows folder", Rule::kRegistered, "",
     "\"C:\\Windows\\..\\SETUP.EXE\" /r", false},
    {"an entry naming the system folder", Rule::kRegistered, "",
     "C:\\WINDOWS\\SYSTEM32\\SETUP.EXE /r", false},
    {"an entry with a dot inside the install folder", Rule::kRegistered, "",
     "\"C:\\Program Files\\View\\.\\SETUP.EXE\" /r", true},
    {"x ..\\SETUP.EXE", Rule::kStagePath, "", "..\\SETUP.EXE", false},
    {"x climbing out of the install folder", Rule::kStagePath, "",
     "C:\\App\\sub\\..\\..\\SETUP.EXE", false},
    {"x with a dot part", Rule::kStagePath, "", "C:\\App\\.\\SETUP.EXE", false},
    {"x relative to a drive", Rule::kStagePath, "", "C:SETUP.EXE", false},
    {"x naming a folder", Rule::kStagePath, "", "C:\\App\\", false},
    {"x with a stream", Rule::kStagePath, "", "C:\\App\\SETUP.EXE:alt", false},
    {"x naming an installed copy", Rule::kStagePath, "", "C:\\Program Files\\App\\SETUP.EXE", true},
    {"x naming a copy on a share", Rule::kStagePath, "", "\\\\srv\\share\\App\\SETUP.EXE", true},
    {"mixed non-ASCII case", Rule::kSameFolder, "C:\\Program Files\\\xC4rger\\",
     "c:\\program files\\\xE4RGER\\", true},
    {"accented capitals and small letters", Rule::kSameFolder, "C:\\\xC9T\xC9\\\x8A\\",
     "C:\\\xE9t\xE9\\\x9A\\", true},
    {"W:\\system32 through a drive mapped to the Windows folder", Rule::kFinalLocation,
     "W:\\=>C:\\WINDOWS\\", "W:\\system32\\", false},
    {"a new folder through that mapped drive", Rule::kFinalLocation, "W:\\=>C:\\WINDOWS\\",
     "W:\\Viewer\\", false},
    {"a folder link to system32", Rule::kFinalLocation, "C:\\winlink\\=>C:\\WINDOWS\\",
     "C:\\winlink\\system32\\", false},
    {"a folder link to a plain folder", Rule::kFinalLocation, "C:\\link\\=>D:\\Apps\\",
     "C:\\link\\Viewer\\", true},
    {"the fonts folder", Rule::kLocation, "", "C:\\WINDOWS\\Fonts\\", false},
    {"the drivers folder", Rule::kLocation, "", "C:\\WINDOWS\\system32\\drivers\\", false},
    {"ProgramData", Rule::kLocation, "", "C:\\ProgramData\\", false},
    {"a folder in ProgramData", Rule::kLocation, "", "C:\\ProgramData\\Viewer\\", false},
    {"the browser's folder under Program Files", Rule::kLocation, "",
     "C:\\Program Files\\Browser\\", false},
    {"a folder in the browser's folder", Rule::kLocation, "",
     "C:\\Program Files\\Browser\\plugins\\", false},
    {"Documents", Rule::kLocation, "", "C:\\Users\\me\\Documents\\", false},
    {"a folder in Documents", Rule::kLocation, "", "C:\\Users\\me\\Documents\\Viewer\\", false},
    {"the Desktop", Rule::kLocation, "", "C:\\Users\\me\\Desktop\\", false},
    {"AppData", Rule::kLocation, "", "C:\\Users\\me\\AppData\\Roaming\\Viewer\\", false},
    {"an entry pointing into Documents", Rule::kRegistered, "",
     "\"C:\\Users\\me\\Documents\\SETUP.EXE\" /r", false},
    {"a name with a character no file name holds", Rule::kLocationText, "",
     "C:\\KwA\\KwB\\KwC\\bad<name\\", false},
    {"a device name among the folders", Rule::kLocationText, "", "C:\\KwA\\NUL\\App\\", false},
    {"a device name with an extension", Rule::kLocationText, "", "C:\\KwA\\com1.dir\\", false},
    {"a question mark the code page made", Rule::kLocationText, "", "C:\\KwA\\???\\", false},
    {"a colon past the drive", Rule::kLocationText, "", "C:\\KwA\\b:c\\", false},
    {"a 317-character path", Rule::kLocationText, "",
     "C:"
     "\\aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
     "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
     "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\\",
     false},
    {"COM0 is an ordinary name", Rule::kLocationText, "", "C:\\KwA\\COM0\\", true},
    {"a plain location", Rule::kLocationText, "", "C:\\Program Files\\Sample View\\", true},
    {"Folder=\\ names the Uninstall key itself", Rule::kConfigFolder, "", "\\", false},
    {"Folder=a\\b names a key below another's", Rule::kConfigFolder, "", "a\\b", false},
    {"Folder=NUL", Rule::kConfigFolder, "", "NUL", false},
    {"another product's folder", Rule::kOwner, "C:\\Program Files\\Foreign\\",
     "C:\\Program Files\\Foreign\\", false},
    {"a folder inside another product's folder", Rule::kOwner, "C:\\Program Files\\Foreign\\",
     "C:\\Program Files\\Foreign\\Plugins\\", false},
    {"a folder holding another product's folder", Rule::kOwner, "C:\\Apps\\Foreign\\", "C:\\Apps\\",
     false},
    {"a folder beside another product's folder", Rule::kOwner, "C:\\Program Files\\Foreign\\",
     "C:\\Program Files\\Foreign2\\", true},
    {"LPT1.log as a destination", Rule::kInstallEntry, "", "app.exe,LPT1.log", false},
    {"COM1 as a destination", Rule::kInstallEntry, "", "app.exe,COM1", false},
    {"NUL as a destination", Rule::kInstallEntry, "", "NUL", false},
    {"a device name in a sub-folder", Rule::kInstallEntry, "", "app.exe,sub\\com1.txt", false},
    {"a device name as a folder", Rule::kInstallEntry, "", "app.exe,aux\\x.txt", false},
    {"a device name with blanks before its dot", Rule::kInstallEntry, "", "app.exe,con .txt",
     false},
    {"a name that only starts like a device", Rule::kInstallEntry, "", "app.exe,console.txt", true},
    {"a device name as a shortcut", Rule::kGroupEntry, "", "CON,app.exe", false},
    {"a Group target leaving the install folder", Rule::kGroupEntry, "", "Tool,..\\KwEvil\\grp.exe",
     false},
    {"a Group target on another drive", Rule::kGroupEntry, "", "Tool,C:\\Windows\\notepad.exe",
     false},
    {"a Group target with arguments", Rule::kGroupEntry, "", "Tool,app.exe,/r ..\\x", true},
    {"Open=..\\KwEvil\\evil.exe", Rule::kOpen, "", "..\\KwEvil\\evil.exe", false},
    {"Open on another drive", Rule::kOpen, "", "C:\\Windows\\notepad.exe", false},
    {"Open naming a device", Rule::kOpen, "", "prn", false},
    {"Open in a sub-folder", Rule::kOpen, "", "doc\\readme.txt", true},
    {"a whole vendor's key", Rule::kRegConfig, "", "HKEY_CURRENT_USER\\Software\\ForeignVendor",
     false},
    {"Software itself", Rule::kRegConfig, "", "HKEY_CURRENT_USER\\Software", false},
    {"a root", Rule::kRegConfig, "", "HKEY_LOCAL_MACHINE", false},
    {"a root with its backslash", Rule::kRegConfig, "", "HKEY_CURRENT_USER\\", false},
    {"another product's uninstall entry", Rule::kRegConfig, "",
     "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ForeignApp",
     false},
    {"the text-file class", Rule::kRegConfig, "", "HKEY_CLASSES_ROOT\\txtfile", false},
    {"the text-file class's open command", Rule::kRegConfig, "",
     "HKEY_CLASSES_ROOT\\txtfile\\shell\\open", false},
    {"a class under Software\\Classes", Rule::kRegConfig, "",
     "HKEY_CURRENT_USER\\Software\\Classes\\txtfile\\shell", false},
    {"the system's settings", Rule::kRegConfig, "",
     "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services", false},
    {"Microsoft's keys", Rule::kRegConfig, "", "HKEY_CURRENT_USER\\Software\\Microsoft\\Notepad",
     false},
    {"an empty part", Rule::kRegConfig, "", "HKEY_CURRENT_USER\\Software\\Vendor\\\\Product",
     false},
    {"the product's own key under its vendor", Rule::kRegConfig, "",
     "HKEY_CURRENT_USER\\Software\\Vendor\\Sample", true},
    {"the product's own uninstall entry", Rule::kRegConfig, "",
     "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\SampleView",
     true},
    {"an unknown root, reported at uninstall", Rule::kRegConfig, "",
     "HKEY_USERS\\.DEFAULT\\Software\\X", true},
    {"different non-ASCII letters", Rule::kSameFolder, "C:\\\xC4rger\\", "C:\\\xD6rger\\", false},
    {"the multiplication and division signs", Rule::kSameFolder, "C:\\\xD7\\", "C:\\\xF7\\", false},
};

// The system's folders as the platform reports them, normalised.
const std::vector<KwProtectedFolder> kProtected = {
    {"C:\\WINDOWS\\", false, true},
    {"C:\\WINDOWS\\system32\\", false, true},
    {"C:\\WINDOWS\\Fonts\\", false, true},
    {"C:\\Program Files\\", false},
    {"C:\\Program Files\\Browser\\", false, true},
    {"C:\\ProgramData\\", false, true},
    {"C:\\Users\\me\\", false},
    {"C:\\Users\\me\\Desktop\\", false, true},
    {"C:\\Users\\me\\Documents\\", false, true},
    {"C:\\Users\\me\\AppData\\Roaming\\", false, true},
    {"C:\\Users\\", true},
};

// The KwFixture members profile_, registered_, uninstall_string_, entry_ and facts_ are what these
// tests set before calling KwLoadConfig; KwGlobal() then holds what the load produced (location,
// installed_program, refused, refusal, owner).
class KwRemovalTest : public KwFixture {
 protected:
  // The smallest configuration the rows build on: a title and a Folder. Rows that need an Install,
  // Group, Reg or Open entry add it themselves, and the kProgramsLink and kConfigFolder rows
  // overwrite Title or Folder.
  void Basic() {
    Set("Install", "Title", "Sample Viewer");
    Set("Install", "Folder", "SampleView");
  }

  // Returns whether the code under test accepts row c, judged the way its Rule says. profile_ is
  // cleared and Basic set again, so keys set by an earlier row do not leak into this one.
  bool Allowed(const Case& c) {
    profile_.clear();
    Basic();
    switch (c.rule) {
      // KwLoadConfig returns 1 when the configuration is accepted and 0 when any entry is refused,
      // as RefusedEntryIsNamedForItsMessage shows.
      case Rule::kInstallEntry: Set("Install", "1", c.input); return KwLoadConfig() == 1;
      // An Install entry is set first, so the configuration can differ from an accepted one only
      // in the Group row under test.
      case Rule::kGroupEntry:
        Set("Install", "1", "app.exe");
        Set("Group", "1", c.input);
        return KwLoadConfig() == 1;
      // The title comes from the row, and the files the loaded configuration would place in the
      // Programs folder are listed. The row counts as allowed only if one of them lands on the
      // input path. For the "..\\Startup" title the row expects false, so neither a refused load
      // nor any listed file may reach C:\\Menu\\Startup\\Viewer.lnk.
      case Rule::kProgramsLink: {
        Set("Install", "Title", c.context);
        Set("Install", "1", "app.exe");
        Set("Group", "1", "Viewer,app.exe");
        // A refused configuration creates and removes no shortcut, so nothing the input names can
        // be deleted.
        if (KwLoadConfig() != 1) return false;
        // Judged on what the link's name resolves to, not how it is spelled.
        for (const std::string& file : KwShortcutFiles(kKwPrograms, kPrograms)) {
          // KwNormalizePath returns 0 for a name that is not absolute, such as "relative\\x", so
          // such a name can never match here.
          char resolved[kKwPathSize];
          if (KwNormalizePath(file.c_str(), resolved, sizeof resolved) &&
              KwSamePath(resolved, c.input))
            return true;
        }
        return false;
      }
      // Context is the program registered for the title, and input is the copy that is running. An
      // empty context stands for a title with no uninstall entry, and only kOk lets the copy
      // uninstall.
      case Rule::kUninstallSource:
        return KwCheckUninstallSource(c.context, c.input) == KwUninstallSource::kOk;
      // Any root other than kNone counts as allowed. Rows like "HKEY_CURRENT_USER\\" and the bare
      // root must therefore parse to kNone and never to a whole root key.
      case Rule::kRegEntry: return KwParseRegEntry(c.input, nullptr) != KwRegRoot::kNone;
      // The context becomes two flags: "dir" sets directory only, "link-dir" sets both,
      // "link-file" sets link only, and "file" sets neither. The input is the entry's name inside
      // the install folder.
      case Rule::kWalk: {
        std::string kind = c.context;
        bool directory = kind == "dir" || kind == "link-dir";
        // compare(0, 4, ...) looks only at the first four characters; "dir" and "file" do not
        // start with "link", so link stays false for them.
        bool link = kind.compare(0, 4, "link") == 0;
        KwWalkAction action = KwFolderEntryAction(c.input, directory, link);
        // Any other action counts as not allowed, so a junction or a user's file must get neither
        // recursion nor a silent delete.
        return action == KwWalkAction::kRecurse || action == KwWalkAction::kDeleteQuietly;
      }
      // Input is the path of the running copy and context the temporary folder. Rows pass that
      // folder both with and without its trailing backslash.
      case Rule::kStageCopy: return KwIsStageCopy(c.input, c.context) == 1;
      case Rule::kLocation:
        // Every kLocation row is judged against the same kProtected list, and only kOk counts as
        // accepted.
        return KwJudgeLocation(c.input, kProtected, nullptr) == KwLocationCheck::kOk;
      // Folder replaces the value Basic set. Both the load and the default location it yields in
      // KwGlobal().location must pass, so "." (Program Files itself) fails on the location even if
      // loading accepts it.
      case Rule::kConfigFolder:
        Set("Install", "Folder", c.input);
        return KwLoadConfig() == 1 &&
               KwJudgeLocation(KwGlobal().location, kProtected, nullptr) == KwLocationCheck::kOk;
      // registered_ makes the fixture report an uninstall entry whose UninstallString is the
      // input. The location read back from that entry is then judged against kProtected.
      case Rule::kRegistered:
        registered_ = true;
        uninstall_string_ = c.input;
        if (KwLoadConfig() != 1) return false;
        // Cleared before the judgement so that following rows load without a registered entry.
        registered_ = false;
        return KwJudgeLocation(KwGlobal().location, kProtected, nullptr) == KwLocationCheck::kOk;
      // Rows accept only an absolute path to a file with no dot parts, no climbing, no
      // drive-relative form, no trailing separator and no stream suffix; share paths are accepted.
      case Rule::kStagePath: return KwIsStageProgramPath(c.input) == 1;
      case Rule::kFinalLocation: {
        std::string mapping = c.context;
        std::size_t arrow = mapping.find("=>");
        Links() = {{mapping.substr(0, arrow), mapping.substr(arrow + 2)}};
        // With the final_path hook set, KwJudgeLocation sees where a link or mapped drive really
        // leads, not the spelling typed in.
        KwPlatformHooks().final_path = &FinalThroughLinks;
        bool accepted = KwJudgeLocation(c.input, kProtected, nullptr) == KwLocationCheck::kOk;
        // Reset before returning so that later rows are judged on their paths as written.
        KwPlatformHooks().final_path = nullptr;
        return accepted;
      }
      // Only the text of the location is checked, with no protected folders involved, so COM0
      // passes while NUL, com1.dir, a stray colon and the 317-character path do not.
      case Rule::kLocationText: return KwCheckLocationText(c.input) == KwLocationCheck::kOk;
      // "HKEY_USERS\\.DEFAULT\\Software\\X" is expected to load. Its unknown root is left to be
      // reported at uninstall rather than refused here.
      case Rule::kRegConfig: Set("Reg", "1", c.input); return KwLoadConfig() == 1;
      // Open is checked alongside an installed app.exe, so only the Open value decides the result.
      case Rule::kOpen:
        Set("Install", "1", "app.exe");
        Set("Install", "Open", c.input);
        return KwLoadConfig() == 1;
      case Rule::kOwner: {
        std::vector<KwUninstallEntry> entries = {{"SampleView", c.input}, {"Foreign", c.context}};
        return KwForeignOwner(c.input, "SampleView", entries) == nullptr;
      }
      // With the lead-byte hook removed, every byte is a single character, as in a Latin code
      // page. That is how \xC4rger and \xE4RGER compare as the same folder while \xD7 and \xF7
      // stay different. The hook is put back to ShiftJisLead, the one the test installed, for the
      // rows that follow.
      case Rule::kSameFolder: {
        KwPlatformHooks().is_lead_byte = nullptr;
        bool same = KwSamePath(c.context, c.input) == 1;
        KwPlatformHooks().is_lead_byte = &ShiftJisLead;
        return same;
      }
    }
    // Reached only for a rule the switch does not handle, which then counts as refused.
    return false;
  }
};

TEST_F(KwRemovalTest, DangerousCasesTouchNothingOfOthers) {
  // Installed before the loop so the double-byte row reads \x95 followed by the next byte as one
  // character. Each failing row prints its description and input.
  KwPlatformHooks().is_lead_byte = &ShiftJisLead;
  for (const Case& c : kCases) EXPECT_EQ(Allowed(c), c.allowed) << c.what << ": " << c.input;
}

// A refused load names the offending line as "[Section] key=value" in refused and its cause in
// refusal. Each step repairs the previous fault before adding the next, so exactly one entry is
// wrong at a time. A successful load clears refused to "" and refusal to kNone.
TEST_F(KwRemovalTest, RefusedEntryIsNamedForItsMessage) {
  Basic();
  Set("Install", "1", "app.exe");
  Set("Install", "2", "x.dll,..\\x.dll");
  EXPECT_EQ(KwLoadConfig(), 0);
  EXPECT_STREQ(KwGlobal().refused, "[Install] 2=x.dll,..\\x.dll");
  Set("Install", "2", "x.dll");
  Set("Group", "1", "A\\B,app.exe");
  EXPECT_EQ(KwLoadConfig(), 0);
  EXPECT_STREQ(KwGlobal().refused, "[Group] 1=A\\B,app.exe");
  Set("Group", "1", "B,app.exe");
  EXPECT_EQ(KwLoadConfig(), 1);
  EXPECT_STREQ(KwGlobal().refused, "");
  EXPECT_EQ(KwGlobal().refusal, KwRefusal::kNone);
  // Each refusal says why, for a box that names the real cause.
  Set("Reg", "1", "HKEY_CLASSES_ROOT\\txtfile");
  EXPECT_EQ(KwLoadConfig(), 0);
  EXPECT_STREQ(KwGlobal().refused, "[Reg] 1=HKEY_CLASSES_ROOT\\txtfile");
  EXPECT_EQ(KwGlobal().refusal, KwRefusal::kRegKey);
  // The Reg entry is removed so the next refusal can only come from the foreign uninstall entry.
  profile_.erase({"Reg", "1"});
  // entry_ with a display name makes the fixture report that the Folder's uninstall key already
  // belongs to "Foreign App". The refusal then names that owner and blames the Folder line, not an
  // Install entry.
  entry_ = true;
  facts_.display_name = "Foreign App";
  EXPECT_EQ(KwLoadConfig(), 0);
  EXPECT_EQ(KwGlobal().refusal, KwRefusal::kForeignEntry);
  EXPECT_STREQ(KwGlobal().owner, "Foreign App");
  EXPECT_STREQ(KwGlobal().refused, "[Install] Folder=SampleView");
  entry_ = false;
  // The device name is hidden inside a sub-folder, and the cause is still reported as kDevice.
  Set("Install", "1", "app.exe,sub\\LPT1.log");
  EXPECT_EQ(KwLoadConfig(), 0);
  EXPECT_EQ(KwGlobal().refusal, KwRefusal::kDevice);
  // Entry 1 is restored first, so that Folder ".." is the only fault and gives kFolderName.
  Set("Install", "1", "app.exe");
  Set("Install", "Folder", "..");
  EXPECT_EQ(KwLoadConfig(), 0);
  EXPECT_EQ(KwGlobal().refusal, KwRefusal::kFolderName);
}

// From a quoted UninstallString, installed_program becomes the path inside the quotes without the
// " /r" argument, and location becomes its folder with a trailing backslash. An unquoted "setup
// /r" names no absolute program, so the load still succeeds but nothing may uninstall; without a
// registered entry the same holds.
TEST_F(KwRemovalTest, RegisteredProgramIsTheCopyThatMayUninstall) {
  Basic();
  registered_ = true;
  uninstall_string_ = "\"D:\\Apps\\Sample View\\SETUP.EXE\" /r";
  ASSERT_EQ(KwLoadConfig(), 1);
  EXPECT_STREQ(KwGlobal().installed_program, "D:\\Apps\\Sample View\\SETUP.EXE");
  EXPECT_STREQ(KwGlobal().location, "D:\\Apps\\Sample View\\");
  // A value naming no program leaves nothing that may uninstall.
  uninstall_string_ = "setup /r";
  ASSERT_EQ(KwLoadConfig(), 1);
  EXPECT_STREQ(KwGlobal().installed_program, "");
  registered_ = false;
  ASSERT_EQ(KwLoadConfig(), 1);
  EXPECT_STREQ(KwGlobal().installed_program, "");
}

// The folder is the temporary folder, "\\KwUninstall-", the number and a backslash, whether or not
// the temporary folder ends in one. The copy is that folder plus KwUninstall.exe. The largest
// 32-bit unsigned number still fits.
TEST_F(KwRemovalTest, StageCopyIsAFreshFolderInTheTemporaryFolder) {
  char folder[kKwPathSize];
  char out[kKwPathSize];
  ASSERT_EQ(KwStageCopyName("C:\\TEMP", 42, folder, sizeof folder, out, sizeof out), 1);
  EXPECT_STREQ(folder, "C:\\TEMP\\KwUninstall-42\\");
  EXPECT_STREQ(out, "C:\\TEMP\\KwUninstall-42\\KwUninstall.exe");
  EXPECT_EQ(KwIsStageCopy(out, "C:\\TEMP\\"), 1);
  ASSERT_EQ(KwStageCopyName("C:\\TEMP\\", 4294967295u, folder, sizeof folder, out, sizeof out), 1);
  EXPECT_STREQ(out, "C:\\TEMP\\KwUninstall-4294967295\\KwUninstall.exe");
  // Here the folder is 244 characters, so the copy's name would be 244 + 29 = 273 characters. The
  // call returns 0 and leaves both outputs empty instead of truncating.
  std::string deep = "C:\\" + std::string(240, 't') + "\\";
  EXPECT_EQ(KwStageCopyName(deep.c_str(), 1, folder, sizeof folder, out, sizeof out), 0);
  EXPECT_STREQ(folder, "");
  EXPECT_STREQ(out, "");
}

// Forward slashes become backslashes, doubled separators collapse, "." parts drop, and ".."
// removes the part before it but never climbs above a drive or share root. Trailing dots and
// blanks are cut from a part, so "App. " becomes "App". A relative path, a drive-relative path or
// a bare server name yields 0 and an empty result.
TEST_F(KwRemovalTest, PathsAreNormalisedAsWindowsResolvesThem) {
  const struct {
    const char* path;
    const char* normalised;
  } cases[] = {
      {"C:\\.\\", "C:\\"},
      {"C:\\\\", "C:\\"},
      {"C:\\Windows\\..\\..\\..\\", "C:\\"},
      {"c:/App//sub/./x.dll", "c:\\App\\sub\\x.dll"},
      {"C:\\App. \\sub\\", "C:\\App\\sub\\"},
      {"C:\\App\\sub\\..", "C:\\App"},
      {"\\\\srv\\share\\..\\x", "\\\\srv\\share\\x"},
      {"relative\\x", ""},
      {"C:relative", ""},
      {"\\\\srv", ""},
  };
  // The expected return is 1 exactly when the expected text is non-empty. out is compared even
  // after a failure, so a refused path must also leave out empty.
  for (const auto& c : cases) {
    char out[kKwPathSize];
    EXPECT_EQ(KwNormalizePath(c.path, out, sizeof out), c.normalised[0] ? 1 : 0) << c.path;
    EXPECT_STREQ(out, c.normalised) << c.path;
  }
  // Both a drive root and a share root count as roots; a folder below one does not.
  EXPECT_EQ(KwIsRootPath("C:\\"), 1);
  EXPECT_EQ(KwIsRootPath("\\\\srv\\share\\"), 1);
  EXPECT_EQ(KwIsRootPath("C:\\App\\"), 0);
}

}  // namespace
