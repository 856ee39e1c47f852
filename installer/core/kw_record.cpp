/*
 * Keeps the paths an install wrote and decides which of them a later install or the uninstall may
 * act on. Lists go to and from a NUL-separated multi-string. KwRecordInside turns a record read
 * back into full forms and keeps only entries inside the install folder. The rest go to ignored,
 * which KwIgnoredSummary reports by count and first entry. FolderForm gives every folder one
 * spelling with its backslash, so the group checks match however a folder was written.
 */
#include "installer/core/kw_record.h"

#include <cstdio>
#include <cstring>

#include "installer/core/kw_normalize.h"
#include "installer/core/kw_state.h"
#include "installer/core/kw_strings.h"

int KwRecordHas(const std::vector<std::string>& list, const std::string& path) {
  for (const std::string& p : list) {
    if (KwSamePath(p.c_str(), path.c_str())) return 1;
  }
  return 0;
}

void KwRecordAdd(std::vector<std::string>* list, const std::string& path) {
  if (!KwRecordHas(*list, path)) list->push_back(path);
}

std::string KwRecordToMultiString(const std::vector<std::string>& list) {
  std::string out;
  for (const std::string& p : list) {
    out += p;
    out += '\0';
  }
  // The extra NUL ends the list, so an empty list is a single NUL.
  out += '\0';
  return out;
}

std::vector<std::string> KwRecordFromMultiString(const char* data, std::size_t size) {
  std::vector<std::string> list;
  std::size_t start = 0;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] != '\0') continue;
    // Two NULs in a row end the list, and a string not ended by a NUL within size is never taken.
    // "C:\a", NUL, "x", NUL, NUL gives "C:\a" alone, since "x" is no full path.
    if (i == start) break;
    std::string path(data + start, i - start);
    // A hand-edited value may name anything: only full paths count.
    if (KwIsFullPath(path.c_str())) list.push_back(path);
    start = i + 1;
  }
  return list;
}

namespace {

// The entry's full form when it lies strictly inside location (or, with
// self_too, is location); empty otherwise.
std::string Inside(const std::string& entry, const std::string& location, bool self_too) {
  char full[kKwPathSize];
  if (!KwFullPathName(entry.c_str(), full, sizeof full)) return std::string();
  if (!KwIsInsideFolder(full, location.c_str())) return std::string();
  // location ends in a backslash, so equal lengths mean the entry is the install folder itself.
  // "C:\App" without the backslash is shorter and is never inside "C:\App\".
  if (std::strlen(full) == location.size() && !self_too) return std::string();
  return full;
}

}  // namespace

KwInstallRecord KwRecordInside(const KwInstallRecord& read, const char* location,
                               std::vector<std::string>* ignored) {
  KwInstallRecord taken;
  char folder[kKwPathSize];
  // A root is refused as the install folder, since every path on that drive would then count as
  // inside it.
  if (!KwFullPathName(location, folder, sizeof folder) || !AddBackslash(folder, sizeof folder) ||
      KwIsRootPath(folder)) {
    // Without an install folder of its own nothing of the record is ours.
    for (const std::string& f : read.files) ignored->push_back(f);
    for (const std::string& f : read.folders) ignored->push_back(f);
    return taken;
  }
  for (const std::string& f : read.files) {
    std::string full = Inside(f, folder, false);
    // A file's name never ends in a separator: "C:\App\" is the folder.
    if (full.empty() || full.back() == '\\') {
      ignored->push_back(f);
    } else {
      taken.files.push_back(full);
    }
  }
  for (const std::string& f : read.folders) {
    std::string full = Inside(f, folder, true);
    if (full.empty()) {
      ignored->push_back(f);
      continue;
    }
    // Folders are kept with their backslash, the form KwIsInsideFolder expects of an outer folder.
    if (full.back() != '\\') full += '\\';
    taken.folders.push_back(full);
  }
  // The group passes through unchecked here; KwGroupMadeByInstall judges it on its own.
  taken.group = read.group;
  return taken;
}

std::string KwIgnoredSummary(const std::vector<std::string>& ignored) {
  // Both sentences start with a blank so they can follow another sentence of the summary.
  if (ignored.empty()) return std::string();
  std::string first = ignored.front();
  // 117 characters and "..." keep the quoted entry at 120 characters.
  if (first.size() > 120) first = first.substr(0, 117) + "...";
  if (ignored.size() == 1) {
    return " The install record's entry \"" + first +
           "\" lies outside the install folder and was ignored.";
  }
  char count[16];
  std::snprintf(count, sizeof count, "%u", static_cast<unsigned>(ignored.size()));
  return std::string(" ") + count +
         " entries of the install record lie outside the install folder and were ignored, "
         "the first \"" +
         first + "\".";
}

namespace {

// The full form of folder with its trailing backslash; false when it has none.
bool FolderForm(const std::string& folder, char* out, std::size_t size) {
  // With the backslash added, "C:\G" and "C:\G\" compare equal. An empty or relative name yields
  // false.
  return !folder.empty() && KwFullPathName(folder.c_str(), out, size) && AddBackslash(out, size);
}

}  // namespace

int KwGroupMadeByInstall(const KwInstallRecord& record, const std::string& group) {
  if (record.group.empty() || group.empty()) return 0;
  char a[kKwPathSize], b[kKwPathSize];
  if (!FolderForm(record.group, a, sizeof a) || !FolderForm(group, b, sizeof b)) return 0;
  // A group that is a root is never taken as made by the install, whatever the record holds.
  return KwIsRootPath(a) ? 0 : KwSamePath(a, b);
}

int KwInstallWrote(const std::string& path, const KwInstallRecord& written,
                   const KwInstallRecord& previous) {
  return KwRecordHas(written.files, path) || KwRecordHas(previous.files, path) ? 1 : 0;
}

int KwIsOneOfFolders(const std::string& path, const std::vector<std::string>& folders) {
  char a[kKwPathSize], b[kKwPathSize];
  if (!FolderForm(path, a, sizeof a)) return 0;
  for (const std::string& folder : folders) {
    // A folder without a full form is skipped rather than matched.
    if (FolderForm(folder, b, sizeof b) && KwSamePath(a, b)) return 1;
  }
  return 0;
}

int KwMayRemoveGroup(const KwInstallRecord& record, const std::string& group,
                     const std::vector<std::string>& shell_folders) {
  // Both must hold: a group the record names is still kept when it is one of the shell folders.
  return KwGroupMadeByInstall(record, group) && !KwIsOneOfFolders(group, shell_folders) ? 1 : 0;
}
