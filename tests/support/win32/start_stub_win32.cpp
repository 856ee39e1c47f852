// A program whose first start goes wrong, for the test of the end-to-end
// helper's starts. start_stub.exe MODE COUNT-FILE: each start adds a line to
// COUNT-FILE. The first start, by MODE, prints Wine's fault text and ends
// with status 5 ("fault"), ends with status 3 and says nothing ("exit"), or
// waits without a window ("hang"); every later start shows a window until
// it is closed. Mode "quit" shows its window and ends with status 7 once a
// file COUNT-FILE.quit appears, for the test of how an end is judged.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int StartsBefore(const char* path) {
  int lines = 0;
  if (FILE* f = std::fopen(path, "r")) {
    for (int c = std::fgetc(f); c != EOF; c = std::fgetc(f))
      if (c == '\n') ++lines;
    std::fclose(f);
  }
  return lines;
}

// Where mode "quit" looks for its signal to end; empty in other modes.
char quit_file[MAX_PATH + 8] = "";

LRESULT CALLBACK StubProc(HWND w, UINT message, WPARAM wp, LPARAM lp) {
  if (message == WM_TIMER && quit_file[0] &&
      GetFileAttributesA(quit_file) != INVALID_FILE_ATTRIBUTES) {
    PostQuitMessage(7);
    return 0;
  }
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(w, message, wp, lp);
}

int ShowWindowUntilClosed(HINSTANCE instance) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = StubProc;
  wc.hInstance = instance;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = "LvStartStub";
  if (!RegisterClassA(&wc)) return 2;
  HWND w = CreateWindowA("LvStartStub", "Start stub", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200,
                         120, nullptr, nullptr, instance, nullptr);
  if (!w) return 2;
  if (quit_file[0]) SetTimer(w, 1, 100, nullptr);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
  return static_cast<int>(msg.wParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  if (__argc != 3) return 2;
  const char* mode = __argv[1];
  const char* count_file = __argv[2];
  const int before = StartsBefore(count_file);
  if (FILE* f = std::fopen(count_file, "a")) {
    std::fputs("start\n", f);
    std::fclose(f);
  }
  if (before == 0 && std::strcmp(mode, "fault") == 0) {
    std::fputs(
        "wine: Unhandled page fault on read access to 00000000 at address 00401000 "
        "(thread 0024), starting debugger...\n",
        stderr);
    std::fflush(stderr);
    return 5;
  }
  if (before == 0 && std::strcmp(mode, "exit") == 0) return 3;
  if (std::strcmp(mode, "quit") == 0)
    std::snprintf(quit_file, sizeof quit_file, "%s.quit", count_file);
  if (before == 0 && std::strcmp(mode, "hang") == 0) {
    Sleep(INFINITE);
    return 0;
  }
  return ShowWindowUntilClosed(instance);
}
