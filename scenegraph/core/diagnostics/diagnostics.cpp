#include "scenegraph/core/diagnostics/diagnostics.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
struct DiagnosticsState {
  KsDiagnosticHandler handler = nullptr;
  void* context = nullptr;
  int said[kKsRepeatedMessageKinds] = {};
};

DiagnosticsState& State() {
  static DiagnosticsState state;
  return state;
}

void Deliver(const char* text, size_t length) {
  const char* end = static_cast<const char*>(std::memchr(text, '\n', length));
  const KsDiagnostic message{text, length, end ? static_cast<size_t>(end - text) : length};
  DiagnosticsState& s = State();
  if (s.handler) {
    s.handler(message, s.context);
    return;
  }
  // Out at once, as stderr promises: a Windows C library may buffer it
  // when it is a file, and a message must not wait on the next one.
  std::fwrite(text, 1, length, stderr);
  std::fflush(stderr);
}

// Most messages fit the stack; a longer one (a long word of the file in it)
// takes the C heap, and is cut to the stack's length only when that fails.
void Post(const char* format, va_list args) {
  char small[1024];
  va_list again;
  va_copy(again, args);
  const int wanted = std::vsnprintf(small, sizeof small, format, args);
  if (wanted < 0) {
    va_end(again);
    return;
  }
  if (static_cast<size_t>(wanted) < sizeof small) {
    Deliver(small, static_cast<size_t>(wanted));
  } else if (char* large = static_cast<char*>(std::malloc(static_cast<size_t>(wanted) + 1))) {
    std::vsnprintf(large, static_cast<size_t>(wanted) + 1, format, again);
    Deliver(large, static_cast<size_t>(wanted));
    std::free(large);
  } else {
    Deliver(small, sizeof small - 1);
  }
  va_end(again);
}
}  // namespace

void KsDiagnose(const char* format, ...) {
  va_list args;
  va_start(args, format);
  Post(format, args);
  va_end(args);
}

bool KsTakeRepeatedTurn(KsRepeatedMessage kind) {
  if (kind < 0 || kind >= kKsRepeatedMessageKinds) return false;
  int& said = State().said[kind];
  if (said >= kKsRepeatedMessageLimit) return false;
  ++said;
  return true;
}

bool KsDiagnoseRepeated(KsRepeatedMessage kind, const char* format, ...) {
  if (!KsTakeRepeatedTurn(kind)) return false;
  va_list args;
  va_start(args, format);
  Post(format, args);
  va_end(args);
  return true;
}

KsDiagnosticHandler KsSetDiagnosticHandler(KsDiagnosticHandler handler, void* context) {
  DiagnosticsState& s = State();
  const KsDiagnosticHandler was = s.handler;
  s.handler = handler;
  s.context = handler ? context : nullptr;
  return was;
}

void KsResetDiagnostics() { State() = DiagnosticsState(); }
