// Whose an uninstall entry is: a key name proves nothing, another
// program may have registered under it first.
#pragma once

#include <string>

// What an uninstall entry holds, as the registry gives it.
struct KwEntryFacts {
  std::string display_name;
  std::string uninstall_string;
  bool has_record = false;   // the install record's lists are there
  std::string record_title;  // the title the record was written for
};

enum class KwEntryOwner { kNone, kOurs, kForeign };

// The product's own when it carries the product's record (written for
// this title), or, for an install made before the record existed, when its
// UninstallString runs a program of the installer's file name whose
// configuration beside it has this title. Any other entry is another
// program's. kNone when there is no entry.
KwEntryOwner KwJudgeEntry(const char* folder, const char* title, const char* program_file,
                          std::string* shown);
