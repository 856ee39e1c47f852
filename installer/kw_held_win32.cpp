// Deleting the very object that was proven the product's: opened once,
// proven on its handle, deleted through that handle, then proven gone.
#include <windows.h>

#include "installer/core/kw_normalize.h"
#include "installer/core/kw_state.h"
#include "installer/core/kw_strings.h"
#include "installer/kitwright_win32.h"

namespace {

// Opens whatever path leads to now, sharing everything.
HANDLE OpenNow(const std::string& path, DWORD access) {
  return CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                     nullptr, OPEN_EXISTING,
                     FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

// The identity of whatever path opens to now; false when nothing opens.
bool IdentityAt(const std::string& path, BY_HANDLE_FILE_INFORMATION* info) {
  HANDLE h = OpenNow(path, FILE_READ_ATTRIBUTES);
  if (h == INVALID_HANDLE_VALUE) return false;
  bool known = GetFileInformationByHandle(h, info) != 0;
  CloseHandle(h);
  return known;
}

bool SameObject(const KwHeld& held, const BY_HANDLE_FILE_INFORMATION& info) {
  return info.dwVolumeSerialNumber == held.volume && info.nFileIndexHigh == held.index_high &&
         info.nFileIndexLow == held.index_low;
}

// Marks the object for deletion at close. The call came with Vista; the
// native one it wraps is there on every NT system.
bool SetDeleteDisposition(HANDLE h) {
  using SetInfo = BOOL(WINAPI*)(HANDLE, FILE_INFO_BY_HANDLE_CLASS, LPVOID, DWORD);
  static SetInfo set_info = reinterpret_cast<SetInfo>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("kernel32.dll"), "SetFileInformationByHandle")));
  if (set_info) {
    FILE_DISPOSITION_INFO disposition = {TRUE};
    return set_info(h, FileDispositionInfo, &disposition, sizeof disposition) != 0;
  }
  struct IoStatus {
    LONG_PTR status;
    ULONG_PTR information;
  };
  using NtSetInfo = LONG(WINAPI*)(HANDLE, IoStatus*, PVOID, ULONG, int);
  using ToError = ULONG(WINAPI*)(LONG);
  HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  auto nt_set = reinterpret_cast<NtSetInfo>(
      reinterpret_cast<void*>(GetProcAddress(ntdll, "NtSetInformationFile")));
  auto to_error = reinterpret_cast<ToError>(
      reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlNtStatusToDosError")));
  if (!nt_set || !to_error) return false;
  IoStatus io = {};
  BOOLEAN delete_file = TRUE;
  constexpr int kFileDispositionInformation = 13;
  LONG status = nt_set(h, &io, &delete_file, sizeof delete_file, kFileDispositionInformation);
  if (status >= 0) return true;
  SetLastError(to_error(status));
  return false;
}

}  // namespace

KwHold KwHoldProven(const char* path, bool folder, KwHeld* held, const std::string& expected) {
  KwRelease(held);
  std::string name = path;
  if (!KwIsRootPath(name.c_str()) && !name.empty() && name.back() == '\\') name.pop_back();
  // A drive root is never deleted.
  if (name.empty() || KwIsRootPath(name.c_str())) return KwHold::kNotProven;
  // Held without delete access, so a folder can still be listed.
  HANDLE h = OpenNow(name, FILE_READ_ATTRIBUTES);
  if (h == INVALID_HANDLE_VALUE) {
    // A dangling link opens to nothing, yet it is there and not ours.
    switch (KwExistingFileKind(name.c_str())) {
      case KwFileKind::kAbsent: return KwHold::kAbsent;
      case KwFileKind::kLink: return KwHold::kNotProven;
      default: return KwHold::kFailed;
    }
  }
  BY_HANDLE_FILE_INFORMATION info;
  bool proven = GetFileInformationByHandle(h, &info) != 0 &&
                !(info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
                ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) == folder &&
                (folder || info.nNumberOfLinks <= 1);
  if (proven) {
    // Opening through a link opens its target: where the handle finally
    // lies tells. Without the call, no level may be a link by its look.
    std::string opened = KwHandleFinalPath(h);
    if (!opened.empty()) {
      proven =
          KwSamePath(opened.c_str(),
                     (expected.empty() ? KwExpectedFinal(name.c_str()) : expected).c_str()) != 0;
    } else {
      proven = KwLinkOnTheWay(name.c_str()) == 0;
    }
  }
  if (!proven) {
    CloseHandle(h);
    return KwHold::kNotProven;
  }
  held->handle = h;
  held->volume = info.dwVolumeSerialNumber;
  held->index_high = info.nFileIndexHigh;
  held->index_low = info.nFileIndexLow;
  held->path = name;
  return KwHold::kHeld;
}

KwDeleted KwDeleteHeld(KwHeld* held) {
  // Opened anew by its name, for deletion: only when that leads to the
  // very object held is anything set on it.
  HANDLE h = held->handle == INVALID_HANDLE_VALUE
                 ? INVALID_HANDLE_VALUE
                 : OpenNow(held->path, DELETE | FILE_READ_ATTRIBUTES);
  BY_HANDLE_FILE_INFORMATION info;
  if (h == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(h, &info) ||
      !SameObject(*held, info)) {
    DWORD error = GetLastError();
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    KwRelease(held);
    // In use where the name still leads to it: a refusal, not a swap.
    return error == ERROR_SHARING_VIOLATION && IdentityAt(held->path, &info) &&
                   SameObject(*held, info)
               ? KwDeleted::kRefused
               : KwDeleted::kKept;
  }
  if (!SetDeleteDisposition(h)) {
    DWORD error = GetLastError();
    CloseHandle(h);
    KwRelease(held);
    SetLastError(error);
    return KwDeleted::kRefused;
  }
  // The system deletes at the last close, by the name; where that name no
  // longer leads to the object it may delete nothing and still say it did.
  CloseHandle(h);
  KwRelease(held);
  return IdentityAt(held->path, &info) && SameObject(*held, info) ? KwDeleted::kKept
                                                                  : KwDeleted::kDeleted;
}

void KwRelease(KwHeld* held) {
  if (held->handle != INVALID_HANDLE_VALUE) CloseHandle(held->handle);
  held->handle = INVALID_HANDLE_VALUE;
}
