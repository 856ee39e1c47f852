#include "installer/core/kw_entry_owner.h"

#include <cstring>

#include "installer/core/kw_config.h"
#include "installer/core/kw_state.h"
#include "installer/core/kw_strings.h"

namespace {

// The configuration beside the program an UninstallString runs has title
// and the entry's own folder name, and the program bears the installer's
// own file name.
bool LegacyInstall(const std::string& uninstall_string, const char* entry_folder, const char* title,
                   const char* program_file) {
  const KwPlatform& p = KwPlatformHooks();
  char program[kKwPathSize];
  char folder[kKwPathSize];
  if (!p.read_config_value ||
      !KwProgramFromUninstallString(uninstall_string.c_str(), program, sizeof program) ||
      !KwLocationFromProgram(program, folder, sizeof folder)) {
    return false;
  }
  const char* name = program + std::strlen(folder);
  char config[kKwPathSize];
  char path[kKwPathSize];
  char found[kKwNameSize];
  if (!KwSamePath(name, program_file) || !KwConfigFileName(name, config, sizeof config) ||
      !KwCopy(path, sizeof path, folder) || !KwAppend(path, sizeof path, config) ||
      !p.read_config_value(path, "Title", found, sizeof found)) {
    return false;
  }
  found[sizeof found - 1] = '\0';
  if (std::strcmp(found, title) != 0) return false;
  // Another product may share the title; its Folder names another entry.
  char found_folder[kKwNameSize];
  if (!p.read_config_value(path, "Folder", found_folder, sizeof found_folder)) return false;
  found_folder[sizeof found_folder - 1] = '\0';
  return KwSamePath(found_folder, entry_folder) != 0;
}

}  // namespace

KwEntryOwner KwJudgeEntry(const char* folder, const char* title, const char* program_file,
                          std::string* shown) {
  const KwPlatform& p = KwPlatformHooks();
  KwEntryFacts facts;
  shown->clear();
  if (!p.read_entry || !p.read_entry(folder, &facts)) return KwEntryOwner::kNone;
  *shown = facts.display_name.empty() ? std::string(folder) : facts.display_name;
  if (facts.has_record) {
    // A record names its product: another product's is not ours either.
    if (facts.record_title == title) return KwEntryOwner::kOurs;
    if (!facts.record_title.empty()) return KwEntryOwner::kForeign;
  }
  return LegacyInstall(facts.uninstall_string, folder, title, program_file)
             ? KwEntryOwner::kOurs
             : KwEntryOwner::kForeign;
}
