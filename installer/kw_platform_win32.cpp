// Entry, configuration and the shared Win32 helpers of the installer.
#include <windows.h>
#include <commctrl.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "installer/core/kw_command_line.h"
#include "installer/core/kw_config.h"
#include "installer/core/kw_entry_owner.h"
#include "installer/core/kw_location.h"
#include "installer/core/kw_removal.h"
#include "installer/core/kw_state.h"
#include "installer/core/kw_strings.h"
#include "installer/kitwright_win32.h"

namespace {

// Holds the hook that KwMessage routes through. It stays null until KwSetMessageHook sets one;
// after that, every KwMessage call goes to the hook instead of MessageBoxA.
KwMessageHook& MessageHook() {
  static KwMessageHook hook = nullptr;
  return hook;
}

// Reads from the file named in KwGlobal().config_path. A missing section or key yields an empty
// string, because the default passed is "".
void ReadProfile(const char* section, const char* key, char* out, std::size_t size) {
  GetPrivateProfileStringA(section, key, "", out, static_cast<DWORD>(size), KwGlobal().config_path);
}

int LeadByte(unsigned char c) { return IsDBCSLeadByte(c) ? 1 : 0; }

// GetWindowsDirectoryA returns the length without the terminator when the path fits, and the
// needed size when the buffer is too small. So only 0 < n < size means the whole path was written.
int WindowsFolder(char* out, std::size_t size) {
  UINT n = GetWindowsDirectoryA(out, static_cast<UINT>(size));
  return n > 0 && n < size ? 1 : 0;
}

// Fills facts from the product's uninstall entry under HKEY_LOCAL_MACHINE. It returns 0 only when
// the key cannot be opened; values that are missing or not REG_SZ read as empty through KwRegText.
int ReadEntry(const char* folder, KwEntryFacts* facts) {
  HKEY k;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, KwUninstallKeyName(folder).c_str(), 0, KEY_READ, &k) !=
      ERROR_SUCCESS)
    return 0;
  facts->display_name = KwRegText(k, "DisplayName");
  facts->uninstall_string = KwRegText(k, "UninstallString");
  DWORD type = 0;
  // The entry counts as carrying an install record when either KwFiles or KwFolders exists,
  // whatever its type or content.
  facts->has_record =
      RegQueryValueExA(k, "KwFiles", nullptr, &type, nullptr, nullptr) == ERROR_SUCCESS ||
      RegQueryValueExA(k, "KwFolders", nullptr, &type, nullptr, nullptr) == ERROR_SUCCESS;
  facts->record_title = KwRegText(k, "KwTitle");
  RegCloseKey(k);
  return 1;
}

// Reads a key of the Install section from a given file, not the loaded configuration. A missing
// path or a folder gives 0 with out emptied, and so does an empty value.
int ReadConfigValue(const char* path, const char* key, char* out, std::size_t size) {
  if (size) out[0] = '\0';
  DWORD attributes = GetFileAttributesA(path);
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return 0;
  GetPrivateProfileStringA("Install", key, "", out, static_cast<DWORD>(size), path);
  return out[0] != '\0' ? 1 : 0;
}

int FullPathName(const char* path, char* out, std::size_t size) {
  DWORD n = GetFullPathNameA(path, static_cast<DWORD>(size), out, nullptr);
  // As with the Windows folder, n >= size means the buffer was too small. A partial path is never
  // returned; out is cleared instead.
  if (n == 0 || n >= size) {
    if (size) out[0] = '\0';
    return 0;
  }
  return 1;
}

int ReadUninstallString(const char* folder, char* out, std::size_t size) {
  std::string key =
      std::string("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\") + folder;
  HKEY k;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return 0;
  // One byte is held back so the terminator always fits, even when the stored value lacks one.
  DWORD type = 0, bytes = static_cast<DWORD>(size - 1);
  if (RegQueryValueExA(k, "UninstallString", nullptr, &type, reinterpret_cast<BYTE*>(out),
                       &bytes) != ERROR_SUCCESS ||
      type != REG_SZ) {
    // A failed read or a non-string type leaves an empty string, yet the function still returns 1
    // because the key itself opened.
    bytes = 0;
  }
  // When the stored string carried its own terminator, bytes counts it, so writing at bytes is
  // harmless; the clamp keeps the write inside the buffer.
  out[bytes < size ? bytes : size - 1] = '\0';
  RegCloseKey(k);
  return 1;
}

// Copies the installer into a folder of its own, made afresh under the
// temporary folder, and starts that copy with the second stage, so the
// installed copy can be deleted. Nothing but the copy lies beside it, and
// it starts in the system folder, so no file another program dropped in
// the temporary folder is loaded with it. Only the installed copy may ask.
void RequestUninstall() {
  KwState& s = KwGlobal();
  if (!KwMayUninstall(s.program_path)) return;
  std::string text = KwFormat("Delete \"%s\"", s.title);
  if (s.resident) text += "If still regidence, quit the program. Then press OK.";
  // Cancel is the default: a key pressed by habit deletes nothing.
  if (KwMessage(nullptr, text.c_str(), s.title, MB_OKCANCEL | MB_ICONINFORMATION | MB_DEFBUTTON2) !=
      IDOK)
    return;
  char temp[kKwPathSize];
  char folder[kKwPathSize] = "";
  char copy[kKwPathSize] = "";
  char system[kKwPathSize];
  DWORD n = GetTempPathA(sizeof temp, temp);
  UINT system_length = GetSystemDirectoryA(system, sizeof system);
  bool made = false;
  // A name that exists already is someone else's: try the next.
  for (unsigned i = 0; n > 0 && n < sizeof temp && i < 100 && !made; ++i) {
    // Each attempt passes the tick count plus i to KwStageCopyName, so up to 100 names are tried;
    // with a tick count of 5000 they run from 5000 to 5099.
    if (!KwStageCopyName(temp, GetTickCount() + i, folder, sizeof folder, copy, sizeof copy)) break;
    made = CreateDirectoryA(folder, nullptr) != 0;
    // Any failure other than the name already existing ends the search at once.
    if (!made && GetLastError() != ERROR_ALREADY_EXISTS && GetLastError() != ERROR_FILE_EXISTS)
      break;
  }
  bool started = false;
  // CopyFileA with TRUE fails when the target already exists, so a file placed there first is
  // never overwritten.
  if (made && system_length > 0 && system_length < sizeof system &&
      CopyFileA(s.program_path, copy, TRUE)) {
    // The second stage takes only a plain full path ("Q:\\.\\App\\..." is not).
    std::string command =
        "\"" + std::string(copy) + "\" x \"" + KwFullLongPath(s.program_path) + "\"";
    STARTUPINFOA startup;
    std::memset(&startup, 0, sizeof startup);
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process;
    // CreateProcessA may write into its command-line buffer, so it gets a writable,
    // null-terminated copy rather than command.c_str().
    std::vector<char> line(command.begin(), command.end());
    line.push_back('\0');
    started = CreateProcessA(copy, line.data(), nullptr, nullptr, FALSE, 0, nullptr, system,
                             &startup, &process) != 0;
    if (started) {
      // Both handles are closed at once, because the first stage does not wait for the second.
      CloseHandle(process.hThread);
      CloseHandle(process.hProcess);
    } else {
      // A copy that cannot be started is deleted, and its folder is removed below, so a failed
      // attempt leaves nothing in the temporary folder.
      DeleteFileA(copy);
    }
  }
  if (!started) {
    if (made) RemoveDirectoryA(folder);
    KwMessage(nullptr, "Failed to launch uninstallation program. Uninstall manually.", nullptr,
              MB_OK | MB_ICONERROR);
  }
}

}  // namespace

// Reads a string value of at most kKwPathSize - 1 bytes. A missing value, a non-REG_SZ type, or a
// value too long for the buffer (the query then fails) gives an empty string.
std::string KwRegText(HKEY key, const char* name) {
  char text[kKwPathSize] = "";
  DWORD type = 0, bytes = sizeof text - 1;
  if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &bytes) !=
          ERROR_SUCCESS ||
      type != REG_SZ)
    return std::string();
  text[bytes < sizeof text ? bytes : sizeof text - 1] = '\0';
  return text;
}

KwWindows& KwWin() {
  static KwWindows w;
  return w;
}

// Clears all window state back to its defaults but keeps the module instance, which is set only
// once at start.
void KwResetWindows() {
  HINSTANCE instance = KwWin().instance;
  KwWin() = KwWindows{};
  KwWin().instance = instance;
}

void KwSetMessageHook(KwMessageHook hook) { MessageHook() = hook; }

int KwMessage(HWND owner, const char* text, const char* caption, UINT flags) {
  if (MessageHook()) return MessageHook()(owner, text, caption, flags);
  return MessageBoxA(owner, text, caption, flags);
}

// Formats in two passes: the first vsnprintf measures, and the second writes into a buffer one
// byte longer for the terminator, which is then trimmed. The va_copy is needed because a va_list
// cannot be reused after the first pass. A result of n <= 0 gives an empty string.
std::string KwFormat(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string out;
  if (n > 0) {
    out.resize(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(&out[0], out.size(), format, again);
    out.resize(static_cast<std::size_t>(n));
  }
  va_end(again);
  return out;
}

// Points the core's platform hooks at the Win32 functions above. InstallerMain calls it before the
// configuration is loaded.
void KwInstallWin32Platform() {
  KwPlatform& p = KwPlatformHooks();
  p.read_profile = &ReadProfile;
  p.is_lead_byte = &LeadByte;
  p.windows_folder = &WindowsFolder;
  p.read_uninstall_string = &ReadUninstallString;
  p.read_entry = &ReadEntry;
  p.read_config_value = &ReadConfigValue;
  p.full_path_name = &FullPathName;
  KwInstallPathHooks();
}

void CenterWindow(HWND window) {
  RECT r;
  if (!GetWindowRect(window, &r)) return;
  // Uses the primary screen's size. For example, a 400-pixel-wide window on a 1024-pixel screen
  // goes to x = 312.
  int x = (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2;
  int y = (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2;
  SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int LoadInstallConfig() {
  KwState& s = KwGlobal();
  if (KwLoadConfig()) {
    // The previous record is read before the location may be replaced below, so it belongs to the
    // location the configuration named.
    KwWin().previous = KwReadRecord(s.location);
    // A stale or hand-made entry may name a folder of the system or a
    // user's: the wizard offers the default instead.
    char windows[kKwPathSize];
    if (KwJudgeLocation(s.location, KwSystemFolders(), nullptr) != KwLocationCheck::kOk &&
        WindowsFolder(windows, sizeof windows)) {
      KwDefaultLocation(windows, s.folder, s.location, sizeof s.location);
    }
    return 1;
  }
  const char* refused = s.refused;
  // This default text serves kOutside and kNone; the cases below replace it, and kForeignEntry
  // reports on its own and returns.
  const char* format = "The config file entry %s would reach outside its folder. Nothing was done.";
  switch (s.refusal) {
    case KwRefusal::kFolderName:
      format = "The config file entry %s is not one plain folder name. Nothing was done.";
      break;
    case KwRefusal::kDevice:
      format =
          "The config file entry %s names a device (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to "
          "LPT9). Nothing was done.";
      break;
    case KwRefusal::kRegKey:
      format =
          "The config file entry %s names a registry key that is not the product's own. Nothing "
          "was done.";
      break;
    case KwRefusal::kForeignEntry:
      KwMessage(nullptr,
                KwFormat("The config file entry %s names the uninstall entry of \"%s\", another "
                         "program. Choose another Folder. Nothing was done.",
                         refused, s.owner)
                    .c_str(),
                nullptr, MB_OK | MB_ICONERROR);
      return 0;
    case KwRefusal::kOutside:
    case KwRefusal::kNone: break;
  }
  // With no refused entry text, the failure is taken as a missing or unreadable configuration
  // file.
  if (refused[0] != '\0') {
    KwMessage(nullptr, KwFormat(format, refused).c_str(), nullptr, MB_OK | MB_ICONERROR);
  } else {
    KwMessage(nullptr, "Config file is not found. Or is broken.", nullptr, MB_OK | MB_ICONERROR);
  }
  return 0;
}

// Returns 1 on every path, whether the run finished or stopped on an error.
int InstallerMain(HINSTANCE instance, LPSTR command_line) {
  InitCommonControls();
  KwResetState();
  KwResetWindows();
  KwWin().instance = instance;
  KwInstallWin32Platform();
  KwState& s = KwGlobal();
  // GetVersion's low byte is the major version. Above 3, the new shell is assumed, and new_shell
  // chooses shell links over Program Manager groups.
  s.new_shell = LOBYTE(LOWORD(GetVersion())) > 3 ? 1 : 0;
  DWORD n = GetModuleFileNameA(nullptr, s.program_path, sizeof s.program_path);
  // A truncated module path is discarded rather than used in part.
  if (n == 0 || n >= sizeof s.program_path) s.program_path[0] = '\0';

  const char* stage = nullptr;
  KwMode mode = KwChooseMode(command_line, &stage);
  char chosen[kKwPathSize];
  if (mode == KwMode::kSecondStage) {
    // The first stage passes the installed copy's full path; anything
    // else (a relative name, ".." parts) could name files outside it.
    if (!KwStagePath(stage, chosen, sizeof chosen) || !KwIsStageProgramPath(chosen)) {
      KwMessage(
          nullptr,
          KwFormat("\"%s\" is not the full path of an installed program. Nothing was deleted.",
                   chosen)
              .c_str(),
          nullptr, MB_OK | MB_ICONERROR);
      return 1;
    }
    // Stored in its full long form so that later comparisons match the registered path's spelling.
    KwCopy(chosen, sizeof chosen, KwFullLongPath(chosen).c_str());
  } else {
    KwCopy(chosen, sizeof chosen, s.program_path);
  }
  // A path that does not fit leaves no configuration path, and the
  // configuration then reads as missing.
  KwSplitProgramPath(chosen);
  if (!LoadInstallConfig()) return 1;

  switch (mode) {
    case KwMode::kUninstallRequest: RequestUninstall(); break;
    case KwMode::kSecondStage: UninstallSecondStage(); break;
    case KwMode::kInstall:
      // Relative names then resolve against the installer's own folder.
      SetCurrentDirectoryA(s.program_folder);
      RunInstallWizard();
      break;
  }
  return 1;
}
