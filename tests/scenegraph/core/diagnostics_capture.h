// What the libraries say while a capture lives, taken from the one place
// every message passes, in place of the process's stderr.
#pragma once

#include <string>

#include "scenegraph/core/diagnostics/diagnostics.h"

namespace kstest {

class DiagnosticsCapture {
 public:
  DiagnosticsCapture() { KsSetDiagnosticHandler(&Take, this); }
  ~DiagnosticsCapture() { KsSetDiagnosticHandler(nullptr); }
  DiagnosticsCapture(const DiagnosticsCapture&) = delete;
  DiagnosticsCapture& operator=(const DiagnosticsCapture&) = delete;

  // Everything said so far, byte for byte as stderr would have had it.
  const std::string& Text() const { return text_; }
  int Messages() const { return messages_; }

 private:
  static void Take(const KsDiagnostic& message, void* context) {
    auto* self = static_cast<DiagnosticsCapture*>(context);
    self->text_.append(message.text, message.length);
    ++self->messages_;
  }
  std::string text_;
  int messages_ = 0;
};

}  // namespace kstest
