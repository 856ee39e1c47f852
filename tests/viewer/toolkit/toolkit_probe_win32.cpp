// A program on the toolkit for the end-to-end test: a menu bar whose items
// open every dialog, key bindings, mouse, paint and idle callbacks. It logs
// what the toolkit hands it to the file named by its first argument.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "graphics/window/keys.h"
#include "graphics/window/window.h"
#include "graphics/window/winmain.h"
#include "viewer/toolkit/toolkit.h"
#include "tests/support/probe_log.h"

namespace {

// Counted by CountIdle and Paint and read out only by OnReport, so the script sees how often the
// toolkit ran each callback between reports.
int g_idle_calls = 0;
int g_paints = 0;

using e2e_probe::Log;

// The toolkit's window as a Win32 handle, for the menu and mouse-capture queries made directly
// against Win32.
HWND Window() { return static_cast<HWND>(PwGetWindowHandle()); }

// The program's message fetches, counted through its import table: how many
// came back with nothing. A loop that waits between messages has none; one
// that spins has one per pass, however slowly a loaded machine runs it.
using GetMessageFn = BOOL(WINAPI*)(LPMSG, HWND, UINT, UINT);
using PeekMessageFn = BOOL(WINAPI*)(LPMSG, HWND, UINT, UINT, UINT);
// The entries' earlier contents, saved by Replace; the counted wrappers forward every call through
// them.
GetMessageFn g_get_message = nullptr;
PeekMessageFn g_peek_message = nullptr;
int g_empty_fetches = 0;

// A GetMessage call that waits comes back with a message, so this counts only the calls that
// return -1.
BOOL WINAPI CountedGetMessage(LPMSG msg, HWND window, UINT first, UINT last) {
  BOOL got = g_get_message(msg, window, first, last);
  if (got == -1) ++g_empty_fetches;
  return got;
}
// Every PeekMessage call that finds nothing adds one, whatever its remove flag.
BOOL WINAPI CountedPeekMessage(LPMSG msg, HWND window, UINT first, UINT last, UINT remove) {
  BOOL got = g_peek_message(msg, window, first, last, remove);
  if (!got) ++g_empty_fetches;
  return got;
}

}  // namespace

// The import table's entries for the two functions (MinGW's names for them).
extern "C" GetMessageFn import_get_message asm("__imp__GetMessageA@16");
// The @16 and @20 suffixes are the 32-bit stdcall argument sizes: four and five 4-byte arguments.
extern "C" PeekMessageFn import_peek_message asm("__imp__PeekMessageA@20");

namespace {

// Puts by into one import-table entry and saves the old pointer in *was. The page is made writable
// only for the write and then given back its old protection. If VirtualProtect refuses, nothing
// changes and *was keeps its value, and the wrapper that would call through it is never installed.
template <typename Fn>
void Replace(Fn* entry, Fn by, Fn* was) {
  DWORD protection = 0;
  if (!VirtualProtect(entry, sizeof *entry, PAGE_READWRITE, &protection)) return;
  *was = *entry;
  *entry = by;
  VirtualProtect(entry, sizeof *entry, protection, &protection);
}

// Must run before the toolkit fetches its first message, or those fetches go uncounted.
void CountFetches() {
  Replace(&import_get_message, CountedGetMessage, &g_get_message);
  Replace(&import_peek_message, CountedPeekMessage, &g_peek_message);
}

// Failure gives an empty string, so the before and after comparison in the file dialogs still
// works: two failures read as kept.
void CurrentDirectory(char* out) {
  if (GetCurrentDirectoryA(MAX_PATH + 1, out) == 0) out[0] = '\0';
}

// --- commands ---

void OnExit(int, int, int, int) { KrQuit(); }

void OnMessage(int, int, int, int) { Log("mbox %d\n", KrMessageBox("Hello there", nullptr)); }
void OnMessage3(int, int, int, int) {
  Log("mbox3 %d\n", KrMessageBox3("one", nullptr, "three", "Close"));
}
void OnYesNo(int, int, int, int) { Log("yesno %d\n", KrYesNo("Proceed?", nullptr, nullptr)); }
void OnYesNo3(int, int, int, int) {
  Log("yesno3 %d\n", KrYesNo3("File Exists.", "Overwrite?", nullptr, "OK", "CANCEL"));
}
// Each number dialog's result and the values it wrote are logged; the buffers start at -1, so a
// value the toolkit never wrote shows as -1.
void OnNumberInt(int, int, int, int) {
  int v = -1;
  int r = KrNumberInt(&v, 4, "Quality(1-15)", nullptr, nullptr);
  Log("int %d %d\n", r, v);
}
void OnNumberFloat(int, int, int, int) {
  float v = -1;
  int r = KrNumberFloat(&v, 2.5f, nullptr, "Take", "Drop");
  Log("float %d %.4f\n", r, static_cast<double>(v));
}
void OnNumber2Int(int, int, int, int) {
  const int initial[2] = {640, 480};
  int v[2] = {-1, -1};
  int r = KrNumber2Int(v, initial, "Resolution", "OK", "CANCEL");
  Log("int2 %d %d %d\n", r, v[0], v[1]);
}
void OnNumber2Float(int, int, int, int) {
  float v[2] = {-1, -1};
  // Given no initial values and no texts, the log shows what the toolkit writes on its own.
  int r = KrNumber2Float(v, nullptr, nullptr, nullptr, nullptr);
  Log("float2 %d %.4f %.4f\n", r, static_cast<double>(v[0]), static_cast<double>(v[1]));
}
void OnNumber3Int(int, int, int, int) {
  const int initial[3] = {1, 2, 3};
  int v[3] = {-1, -1, -1};
  int r = KrNumber3Int(v, initial, "Three", nullptr, nullptr);
  Log("int3 %d %d %d %d\n", r, v[0], v[1], v[2]);
}
void OnNumber3Float(int, int, int, int) {
  const float initial[3] = {0.5f, -1.25f, 100.0f};
  float v[3] = {-1, -1, -1};
  int r = KrNumber3Float(v, initial, nullptr, nullptr, nullptr);
  Log("float3 %d %.4f %.4f %.4f\n", r, static_cast<double>(v[0]), static_cast<double>(v[1]),
      static_cast<double>(v[2]));
}
void OnNumber3Angle(int, int, int, int) {
  const int initial[3] = {16384, 0, -8192};
  int v[3] = {-1, -1, -1};
  int r = KrNumber3Angle(v, initial, "Attitude", nullptr, nullptr);
  Log("angle3 %d %d %d %d\n", r, v[0], v[1], v[2]);
}
void OnFileOpen(int, int, int, int) {
  char before[MAX_PATH + 1], after[MAX_PATH + 1];
  CurrentDirectory(before);
  char path[kKrPathSize];
  // Filled with 'x' and not terminated, so every character logged comes from what KrFileOpen
  // stored.
  std::memset(path, 'x', sizeof path);
  int r = KrFileOpen(path, "Open File", "*.wrl", "*.wrl");
  // Compared with the folder from before the dialog: "moved" means the dialog left the process
  // working in another folder.
  CurrentDirectory(after);
  Log("open %d [%s] cwd %s\n", r, path, std::strcmp(before, after) == 0 ? "kept" : "moved");
}
void OnFileSave(int, int, int, int) {
  char before[MAX_PATH + 1], after[MAX_PATH + 1];
  CurrentDirectory(before);
  char path[kKrPathSize];
  int r = KrFileSave(path, nullptr, "out.tif", "tif");
  CurrentDirectory(after);
  Log("save %d [%s] cwd %s\n", r, path, std::strcmp(before, after) == 0 ? "kept" : "moved");
}
void OnColor(int, int, int, int) {
  // With fields in green, red, blue order this starts at green 32, red 64, blue 96; c starts at 1,
  // 2, 3 so an unwritten field stands out.
  const PwColor initial = {32, 64, 96};  // green, red, blue
  PwColor c = {1, 2, 3};
  int r = KrChooseColor(&c, &initial, "BACKGROUND COLOR");
  Log("color %d r %d g %d b %d\n", r, c.red, c.green, c.blue);
}

void CountIdle() { ++g_idle_calls; }
void Paint() { ++g_paints; }
// OnReport then shows whether g_idle_calls kept growing after KrResetIdleFunc ran.
void OnIdleOn(int, int, int, int) { KrSetIdleFunc(CountIdle); }
void OnIdleOff(int, int, int, int) { KrResetIdleFunc(); }
void OnPaintOn(int, int, int, int) { KrSetPaintFunc(Paint); }
void OnReport(int, int, int, int) {
  // empty is g_empty_fetches: close to zero for a loop that waits, about one a pass for one that
  // spins.
  Log("report idle %d paint %d empty %d\n", g_idle_calls, g_paints, g_empty_fetches);
}

// Bound to the same key one after the other, the two names show in the log which binding that key
// ends up calling.
void KeyOld(int a, int b, int c, int d) { Log("key old %d %d %d %d\n", a, b, c, d); }
void KeyNew(int a, int b, int c, int d) { Log("key new %d %d %d %d\n", a, b, c, d); }

void LogButton(const char* which, int pressed, KrMouseEvent e) {
  // capture is 1 when the window holds the mouse capture at the moment the toolkit reports the
  // button.
  Log("%s %d %d %d %d %d %d capture %d\n", which, pressed, e.x, e.y, e.left, e.middle, e.right,
      GetCapture() == Window() ? 1 : 0);
}
void OnLeft(int pressed, KrMouseEvent e) { LogButton("left", pressed, e); }
void OnRight(int pressed, KrMouseEvent e) { LogButton("right", pressed, e); }
void OnMiddle(int pressed, KrMouseEvent e) { LogButton("middle", pressed, e); }
void OnMove(KrMouseEvent e) { Log("move %d %d %d %d\n", e.x, e.y, e.left, e.right); }

// Ends a probe that its script no longer drives.
void CALLBACK GiveUp(HWND, UINT, UINT_PTR, DWORD) {
  // Fires 420,000 ms (7 minutes) after the SetTimer in ViewerMain; exit code 3 tells it apart from
  // a normal return 0 and a failed open's 2.
  Log("timeout\n");
  PwExitProcess(3);
}

void LogMenuBar() {
  HMENU bar = GetMenu(Window());
  // -1 marks a window with no menu, and the loop then runs no times.
  int popups = bar ? GetMenuItemCount(bar) : -1;
  Log("bar %d\n", popups);
  for (int i = 0; i < popups; ++i) {
    char name[64] = "";
    GetMenuStringA(bar, i, name, sizeof name, MF_BYPOSITION);
    HMENU popup = GetSubMenu(bar, i);
    int n = GetMenuItemCount(popup);
    for (int j = 0; j < n; ++j) {
      char text[128] = "";
      GetMenuStringA(popup, j, text, sizeof text, MF_BYPOSITION);
      // Logs each item as popup/text=command ID; item texts keep any tab and key hint, as in
      // "Report\tR".
      Log("item %s/%s=%u\n", name, text, GetMenuItemID(popup, j));
    }
  }
}

}  // namespace

int ViewerMain(int argc, char** argv) {
  if (argc > 1) e2e_probe::OpenLog(argv[1]);
  char own[64] = "";
  // Reads string resource 1 of the program itself; own stays empty if that string cannot be read,
  // giving [] in the log.
  LoadStringA(GetModuleHandleA(nullptr), 1, own, sizeof own);
  Log("own resource [%s]\n", own);
  // Patched before the toolkit is set up, so every message fetch in the probe's run is counted.
  CountFetches();
  PwInitKeys();
  KrInit();
  const char* const names[] = {"File", "Dialogs", "Tests", nullptr};
  // The list ends with nullptr; the logged count is whatever KrCreateMenuBar returns for three
  // names.
  Log("popups %d\n", KrCreateMenuBar(names));
  // Popups are numbered from 1 in names order: 1 is File, 2 Dialogs, 3 Tests.
  KrAddMenuItem(1, "Exit", 'X', OnExit);
  KrAddMenuItem(2, "Message", 'M', OnMessage);
  KrAddMenuItem(2, "Message3", 0, OnMessage3);
  KrAddMenuItem(2, "YesNo", 0, OnYesNo);
  KrAddMenuItem(2, "YesNo3", 0, OnYesNo3);
  KrAddMenuItem(2, "NumberInt", 0, OnNumberInt);
  KrAddMenuItem(2, "NumberFloat", 0, OnNumberFloat);
  KrAddMenuItem(2, "Number2Int", 0, OnNumber2Int);
  KrAddMenuItem(2, "Number2Float", 0, OnNumber2Float);
  KrAddMenuItem(2, "Number3Int", 0, OnNumber3Int);
  KrAddMenuItem(2, "Number3Float", 0, OnNumber3Float);
  KrAddMenuItem(2, "Number3Angle", 0, OnNumber3Angle);
  KrAddMenuItem(2, "FileOpen", 'O', OnFileOpen);
  KrAddMenuItem(2, "FileSave", 0, OnFileSave);
  KrAddMenuItem(2, "Color", 0, OnColor);
  KrAddMenuItem(3, "IdleOn", 0, OnIdleOn);
  KrAddMenuItem(3, "IdleOff", 0, OnIdleOff);
  KrAddMenuItem(3, "PaintOn", 0, OnPaintOn);
  KrAddMenuItem(3, "Report\tR", 0, OnReport);
  // 0 and 4 lie outside the three popups; the log records whether the toolkit still returned an
  // item for them.
  Log("popup 0 %s\n", KrAddMenuItem(0, "Nowhere", 0, OnReport) ? "added" : "null");
  Log("popup 4 %s\n", KrAddMenuItem(4, "Nowhere", 0, OnReport) ? "added" : "null");
  KrShowMenu();

  KrClearKeys();
  KrBindKey(36, KeyOld);
  KrBindKey(36, KeyNew);
  KrBindKey(kPwKeyA, KeyOld);
  KrSetLeftButtonFunc(OnLeft);
  KrSetRightButtonFunc(OnRight);
  KrSetMiddleButtonFunc(OnMiddle);
  KrSetMouseMoveFunc(OnMove);

  PwSetTitle("Toolkit Probe");
  KrOpenWindow(480, 360);
  // A return of 1 right after opening is taken as a failed open: the probe logs it and exits with
  // 2 without entering the loop.
  if (PwWindowClosed() == 1) {
    Log("open failed\n");
    return 2;
  }
  LogMenuBar();
  // A thread timer with no window: its callback runs from the message loop's dispatch, so it can
  // end the probe only while KrMainLoop keeps dispatching.
  SetTimer(nullptr, 0, 420000, GiveUp);
  Log("ready\n");
  KrMainLoop();
  // Reached only when KrMainLoop returns; an exit through GiveUp never logs it.
  Log("loop ended\n");
  return 0;
}
