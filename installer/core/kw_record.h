// What an install wrote: the files it created or replaced, the folders
// it made and whether it made the Start-menu group. Kept with the
// product's uninstall entry, so a later install knows its own files from
// another's and the uninstall deletes only those.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct KwInstallRecord {
  std::vector<std::string> files;    // full paths
  std::vector<std::string> folders;  // full paths with their backslash, in the order made
  std::string group;                 // the Start-menu group folder the install made; "" when none
};

// 1 when list holds path, compared as the file system compares names.
int KwRecordHas(const std::vector<std::string>& list, const std::string& path);
// Adds path unless it is there already.
void KwRecordAdd(std::vector<std::string>* list, const std::string& path);

// The record as the registry's multi-string (each path ended by a NUL,
// the list by one more) and back; the reading skips what is no full path.
std::string KwRecordToMultiString(const std::vector<std::string>& list);
std::vector<std::string> KwRecordFromMultiString(const char* data, std::size_t size);

// What of a record read back the uninstall may act on: each entry in its
// full form (the platform's GetFullPathName), taken only when it lies
// strictly inside the install folder (a folder entry may also be the
// install folder itself: the install made it). Anything else, however it
// is spelled (".." parts, another folder, a root), is left out and added
// to ignored as written.
KwInstallRecord KwRecordInside(const KwInstallRecord& read, const char* location,
                               std::vector<std::string>* ignored);

// The sentence the uninstall's summary adds for the ignored entries;
// empty when there are none.
std::string KwIgnoredSummary(const std::vector<std::string>& ignored);

// 1 when the record says the install made group (both compared in their
// full form): only then may the uninstall remove that folder.
int KwGroupMadeByInstall(const KwInstallRecord& record, const std::string& group);

// 1 when a shortcut or the document opened after the install may point at
// path (a full path): a file this run wrote or the earlier install's
// record names, never a file that merely lies in the install folder.
int KwInstallWrote(const std::string& path, const KwInstallRecord& written,
                   const KwInstallRecord& previous);

// 1 when path is one of folders (each compared in its full form, with or
// without a trailing backslash).
int KwIsOneOfFolders(const std::string& path, const std::vector<std::string>& folders);

// 1 when the uninstall may remove group once it is empty: the record says
// the install made it, and it is none of shell_folders (Startup, Programs,
// Desktop, Documents and the others), whatever the record says.
int KwMayRemoveGroup(const KwInstallRecord& record, const std::string& group,
                     const std::vector<std::string>& shell_folders);
