// Shortcuts: shell links in the Shell Folders, or Program Manager groups.
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cstring>

#include "installer/core/kw_location.h"
#include "installer/core/kw_shortcuts.h"
#include "installer/core/kw_state.h"
#include "installer/core/kw_strings.h"
#include "installer/kitwright_win32.h"

namespace {

int ShellFolder(int kind, char* out, std::size_t size) {
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER,
                    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", 0,
                    KEY_READ, &key) != ERROR_SUCCESS) {
    return 0;
  }
  DWORD type = 0, bytes = static_cast<DWORD>(size - 1);
  LONG r = RegQueryValueExA(key, KwShellFolderName(kind), nullptr, &type,
                            reinterpret_cast<BYTE*>(out), &bytes);
  RegCloseKey(key);
  if (r != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return 0;
  out[bytes < size ? bytes : size - 1] = '\0';
  return out[0] != '\0' ? 1 : 0;
}

void SaveLink(const std::string& file, const KwShortcutItem& item) {
  WCHAR wide[MAX_PATH];
  if (file.size() >= MAX_PATH ||
      !MultiByteToWideChar(CP_ACP, 0, file.c_str(), -1, wide, MAX_PATH)) {
    return;
  }
  IShellLinkA* link = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                              reinterpret_cast<void**>(&link)))) {
    return;
  }
  std::string path, arguments;
  if (KwSplitTarget(item.target, &path, &arguments)) link->SetArguments(arguments.c_str());
  link->SetPath(path.c_str());
  // Relative arguments are meant from the program's own folder.
  link->SetWorkingDirectory(KwTargetFolder(path).c_str());
  link->SetDescription(item.name.c_str());
  IPersistFile* file_interface = nullptr;
  if (SUCCEEDED(
          link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file_interface)))) {
    file_interface->Save(wide, TRUE);
    file_interface->Release();
  }
  link->Release();
}

}  // namespace

std::string ShortPathWithArgs(const std::string& target) {
  std::string path, arguments;
  bool has_arguments = KwSplitTarget(target, &path, &arguments);
  char short_path[kKwPathSize];
  DWORD n = GetShortPathNameA(path.c_str(), short_path, sizeof short_path);
  if (n > 0 && n < sizeof short_path) path = short_path;
  return KwJoinPathArgs(path, has_arguments, arguments);
}

namespace {

int SendProgman(int kind, int remove, std::vector<KwShortcutItem> items) {
  ProgmanInit();
  ProgmanConnect("PROGMAN", "PROGMAN");
  if (!remove) {
    for (KwShortcutItem& item : items) item.target = ShortPathWithArgs(item.target);
  }
  int result = 0;
  for (const std::string& command : KwProgmanCommands(kind, remove != 0, KwGlobal().title, items)) {
    result = ProgmanCommand(command.c_str());
  }
  ProgmanEnd();
  return result;
}

}  // namespace

namespace {

// A shortcut starts what its target finally is: only a target that stays
// inside the install folder after links, and that the install wrote, is
// the install's to point at.
bool TargetInside(const KwShortcutItem& item, const std::string& shown) {
  std::string path, arguments;
  KwSplitTarget(item.target, &path, &arguments);
  const KwWindows& w = KwWin();
  const char* why = "which leads outside the install folder";
  if (KwFinalInside(path.c_str(), KwGlobal().location)) {
    if (KwInstallWrote(KwFullLongPath(path.c_str()), w.written, w.previous)) return true;
    why = "which this install did not write";
  }
  KwMessage(w.page,
            KwFormat("The shortcut \"%s\" would start \"%s\", %s. It was not made.", shown.c_str(),
                     path.c_str(), why)
                .c_str(),
            nullptr, MB_OK | MB_ICONERROR);
  return false;
}

}  // namespace

int ProgmanGroups(int kind, int remove) {
  std::vector<KwShortcutItem> items = KwShortcutItems(kind, true);
  if (!remove) {
    std::vector<KwShortcutItem> inside;
    for (const KwShortcutItem& item : items) {
      if (TargetInside(item, item.name)) inside.push_back(item);
    }
    items = inside;
  }
  return SendProgman(kind, remove, items);
}

std::string KwLinkTarget(const std::string& file) {
  WCHAR wide[MAX_PATH];
  if (file.size() >= MAX_PATH || !MultiByteToWideChar(CP_ACP, 0, file.c_str(), -1, wide, MAX_PATH))
    return "";
  std::string target;
  IShellLinkA* link = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                              reinterpret_cast<void**>(&link)))) {
    return target;
  }
  IPersistFile* file_interface = nullptr;
  if (SUCCEEDED(
          link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file_interface)))) {
    char path[MAX_PATH] = "";
    // The path as stored: resolving would search for a program that is gone.
    if (SUCCEEDED(file_interface->Load(wide, STGM_READ)) &&
        SUCCEEDED(link->GetPath(path, MAX_PATH, nullptr, SLGP_RAWPATH))) {
      target = path;
    }
    file_interface->Release();
  }
  link->Release();
  return target;
}

namespace {

// 1 when the link file points at program (both as the system resolves them).
bool PointsAt(const std::string& file, const std::string& program) {
  std::string target = KwLinkTarget(file);
  return !target.empty() && KwSamePath(KwFullLongPath(target.c_str()).c_str(),
                                       KwFullLongPath(program.c_str()).c_str());
}

std::string ProgramOf(const KwShortcutItem& item) {
  std::string path, arguments;
  KwSplitTarget(item.target, &path, &arguments);
  return path;
}

}  // namespace

KwShortcutRemoval PlanShortcutRemoval(int kind) {
  KwShortcutRemoval plan;
  plan.kind = kind;
  if (!KwGlobal().new_shell) {
    plan.items = KwShortcutItems(kind, true);
    return plan;
  }
  // Without the shell's folder there are no links.
  char folder[kKwPathSize];
  if (!ShellFolder(kind, folder, sizeof folder) || !AddBackslash(folder, sizeof folder))
    return plan;
  plan.files = KwShortcutFiles(kind, folder);
  for (const KwShortcutItem& item : KwShortcutItems(kind, false))
    plan.targets.push_back(ProgramOf(item));
  std::string base = KwShortcutFolder(kind, folder);
  if (!plan.files.empty() && base != folder) plan.group = base.substr(0, base.size() - 1);
  plan.folder = folder;
  plan.final_folder = KwFinalPath(folder);
  if (!plan.final_folder.empty() && plan.final_folder.back() != '\\') plan.final_folder += '\\';
  return plan;
}

std::vector<std::string> KwShellFolders() {
  std::vector<std::string> folders;
  auto add = [&](const std::string& folder) {
    if (folder.empty()) return;
    folders.push_back(folder);
    std::string final_path = KwFinalPath(folder.c_str());
    if (!final_path.empty()) folders.push_back(final_path);
  };
  const char* const kKeys[] = {
      "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
      "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders"};
  for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
    for (const char* name : kKeys) {
      HKEY key;
      if (RegOpenKeyExA(root, name, 0, KEY_READ, &key) != ERROR_SUCCESS) continue;
      for (DWORD i = 0;; ++i) {
        char value[256];
        char data[kKwPathSize];
        DWORD value_length = sizeof value, type = 0, bytes = sizeof data - 1;
        LONG r = RegEnumValueA(key, i, value, &value_length, nullptr, &type,
                               reinterpret_cast<BYTE*>(data), &bytes);
        if (r == ERROR_NO_MORE_ITEMS) break;
        if (r != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) continue;
        data[bytes < sizeof data ? bytes : sizeof data - 1] = '\0';
        char expanded[kKwPathSize];
        DWORD n = ExpandEnvironmentStringsA(data, expanded, sizeof expanded);
        add(n > 0 && n <= sizeof expanded ? expanded : data);
      }
      RegCloseKey(key);
    }
  }
  // And what the system names itself, in case the keys were edited.
  for (int csidl = 0; csidl < 0x40; ++csidl) {
    char path[MAX_PATH];
    if (SUCCEEDED(SHGetFolderPathA(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path))) add(path);
  }
  return folders;
}

namespace {

// Where path, inside the planned shell folder, must finally lie.
std::string Below(const KwShortcutRemoval& plan, const std::string& path) {
  if (plan.final_folder.empty() || path.size() < plan.folder.size()) return std::string();
  return plan.final_folder + path.substr(plan.folder.size());
}

// A group folder that is a link leads into another folder: nothing of
// ours is in it.
bool GroupIsLink(const std::string& group) {
  return !group.empty() && (KwIsReparsePoint(group.c_str()) ||
                            KwExistingFileKind(group.c_str()) == KwFileKind::kLink);
}

}  // namespace

std::vector<std::string> RemoveShortcuts(const KwShortcutRemoval& plan) {
  std::vector<std::string> kept;
  if (!KwGlobal().new_shell) {
    SendProgman(plan.kind, 1, plan.items);
    return kept;
  }
  // Kept as a folder, with its backslash.
  if (GroupIsLink(plan.group)) {
    kept.push_back(plan.group + "\\");
    return kept;
  }
  bool com = SUCCEEDED(CoInitialize(nullptr));
  for (std::size_t i = 0; i < plan.files.size(); ++i) {
    const std::string& file = plan.files[i];
    // Held and proven where the shell folder led when planned: a link of
    // the same name that leads elsewhere is someone else's, and so is a
    // file that is itself a link to another file.
    KwHeld held;
    KwHold hold = KwHoldProven(file.c_str(), false, &held, Below(plan, file));
    if (hold == KwHold::kAbsent) continue;
    if (!(com && i < plan.targets.size() && hold == KwHold::kHeld &&
          PointsAt(file, plan.targets[i]) && KwDeleteHeld(&held) != KwDeleted::kKept)) {
      kept.push_back(file);
    }
  }
  if (com) CoUninitialize();
  // The group goes only when the install made it, it is no shell folder
  // and nothing of anyone else's is left in it (a folder that is not empty
  // is not removed); a folder that was there before keeps its place.
  if (!plan.group.empty() && plan.group_made) {
    KwHeld group;
    if (KwHoldProven(plan.group.c_str(), true, &group, Below(plan, plan.group)) == KwHold::kHeld)
      KwDeleteHeld(&group);
  }
  return kept;
}

void MakeShortcuts(int kind, int remove) {
  const KwState& s = KwGlobal();
  if (remove) {
    RemoveShortcuts(PlanShortcutRemoval(kind));
    return;
  }
  if (!s.new_shell) {
    ProgmanGroups(kind, remove);
    return;
  }
  // Without the shell's folder there is nowhere to put the links.
  char folder[kKwPathSize];
  if (!ShellFolder(kind, folder, sizeof folder) || !AddBackslash(folder, sizeof folder)) return;
  std::string base = KwShortcutFolder(kind, folder);
  std::vector<std::string> files = KwShortcutFiles(kind, folder);
  if (files.empty()) return;
  if (base != folder) {
    std::vector<std::string> made;
    if (!CreateOneFolderNoting(base.c_str(), &made)) return;
    // Noted in the record: only a group the install made is removed.
    if (!made.empty()) KwWin().written.group = made.back();
  }
  if (base != folder && GroupIsLink(base.substr(0, base.size() - 1))) {
    KwMessage(
        KwWin().page,
        KwFormat("The Start menu group \"%s\" is a link to another folder. No shortcuts were made.",
                 base.c_str())
            .c_str(),
        nullptr, MB_OK | MB_ICONERROR);
    return;
  }
  std::vector<KwShortcutItem> items = KwShortcutItems(kind, false);
  if (FAILED(CoInitialize(nullptr))) return;
  for (std::size_t i = 0; i < items.size() && i < files.size(); ++i) {
    if (!TargetInside(items[i], files[i])) continue;
    // An earlier install's link is ours to renew; another's stays as it is.
    KwFileKind kind = KwExistingFileKind(files[i].c_str());
    if (kind != KwFileKind::kAbsent &&
        (kind != KwFileKind::kPlain || !PointsAt(files[i], ProgramOf(items[i])))) {
      KwMessage(KwWin().page,
                KwFormat("The shortcut \"%s\" points at another program. It was left as it is.",
                         files[i].c_str())
                    .c_str(),
                nullptr, MB_OK | MB_ICONERROR);
      continue;
    }
    SaveLink(files[i], items[i]);
  }
  CoUninitialize();
}
