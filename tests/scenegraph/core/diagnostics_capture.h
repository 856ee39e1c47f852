// What the libraries say while a capture lives, taken from the one place
// every message passes, in place of the process's stderr.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "scenegraph/core/diagnostics/diagnostics.h"

namespace kstest {

// Memory from the C library, which the libraries do not count: what a
// capture holds is no part of what a test measures a read to hold, nor of
// the ceiling a read runs under.
template <class T>
struct UncountedAllocator {
  using value_type = T;
  UncountedAllocator() = default;
  template <class U>
  UncountedAllocator(const UncountedAllocator<U>&) {}
  T* allocate(size_t n) {
    void* block = std::malloc(n * sizeof(T));
    if (!block) std::abort();
    return static_cast<T*>(block);
  }
  void deallocate(T* block, size_t) { std::free(block); }
  friend bool operator==(const UncountedAllocator&, const UncountedAllocator&) { return true; }
  friend bool operator!=(const UncountedAllocator&, const UncountedAllocator&) { return false; }
};

class DiagnosticsCapture {
 public:
  // A capture made while another lives takes the messages until it ends,
  // then hands them back to the outer one (a helper that captures, called
  // inside a test that does).
  DiagnosticsCapture() {
    if (KsSetDiagnosticHandler(&Keep, this) == &Keep) outer_ = Innermost();
    Innermost() = this;
  }
  ~DiagnosticsCapture() {
    KsSetDiagnosticHandler(outer_ ? &Keep : nullptr, outer_);
    Innermost() = outer_;
  }
  DiagnosticsCapture(const DiagnosticsCapture&) = delete;
  DiagnosticsCapture& operator=(const DiagnosticsCapture&) = delete;

  // Everything said so far, byte for byte as stderr would have had it.
  std::string_view Text() const { return std::string_view(text_.data(), text_.size()); }
  int Messages() const { return messages_; }

  // What was said since the last Take, forgotten here, so that one capture
  // reads a test step by step; the copy returned is the first of the text
  // to come from the counted heap. A reset of the messages on the way
  // (KsResetDiagnostics) sends them back to stderr: that fails here rather
  // than read as silence.
  std::string Take() {
    if (KsSetDiagnosticHandler(&Keep, this) != &Keep)
      ADD_FAILURE() << "the messages were reset to stderr while a capture lived";
    std::string said(text_.data(), text_.size());
    text_.clear();
    messages_ = 0;
    return said;
  }

 private:
  static DiagnosticsCapture*& Innermost() {
    static DiagnosticsCapture* innermost = nullptr;
    return innermost;
  }
  static void Keep(const KsDiagnostic& message, void* context) {
    auto* self = static_cast<DiagnosticsCapture*>(context);
    self->text_.append(message.text, message.length);
    ++self->messages_;
  }
  DiagnosticsCapture* outer_ = nullptr;
  std::basic_string<char, std::char_traits<char>, UncountedAllocator<char>> text_;
  int messages_ = 0;
};

// Runs step and returns what the libraries said while it ran.
template <class Step>
std::string Said(Step&& step) {
  DiagnosticsCapture capture;
  step();
  return capture.Take();
}

}  // namespace kstest
