/*
 * Collects a read's errors into the record installed by the innermost KsReadErrorScope; with no
 * scope open, every note is dropped. Scopes nest like a stack: the constructor saves the current
 * record and the destructor restores it, then prints one warning per replacement kind for the
 * record it closed. Line numbers keep the lowest seen. Out-of-memory overrides any earlier
 * failure, while too-complex is set only when nothing failed yet.
 */
#include "scenegraph/core/reading/read_errors.h"

#include <cfloat>
#include <cstring>

#include "scenegraph/core/diagnostics/diagnostics.h"

namespace {
KsReadErrors*& Current() {
  static KsReadErrors* current = nullptr;
  return current;
}
}  // namespace

void KsNoteReadError(int line) {
  KsReadErrors* errors = Current();
  if (!errors) return;
  ++errors->skipped;
  // The lowest line: the pre-pass's bracket error is noted before the
  // statements ahead of it are realised.
  if (line > 0 && (errors->firstLine == 0 || line < errors->firstLine)) errors->firstLine = line;
}

void KsNoteReadTooDeep(int line) {
  KsReadErrors* errors = Current();
  if (errors && line > 0 && (errors->deepLine == 0 || line < errors->deepLine))
    errors->deepLine = line;
}

void KsNoteReadOutOfMemory(int line) {
  KsReadErrors* errors = Current();
  // Only the first out-of-memory line is kept, but it replaces a too-complex failure noted before
  // it.
  if (!errors || errors->failure == kKsReadTooLarge) return;
  errors->failure = kKsReadTooLarge;
  errors->failureLine = line;
}

void KsNoteReadTooComplex() {
  KsReadErrors* errors = Current();
  if (!errors || errors->failure != kKsReadOk) return;
  errors->failure = kKsReadTooComplex;
  errors->failureLine = 0;
}

KsReadErrorScope::KsReadErrorScope(KsReadErrors* errors) : outer_(Current()) { Current() = errors; }

bool KsNoteFloatReplaced(KsFloatReplacement kind, const char* text) {
  KsReadErrors* errors = Current();
  // An out-of-range kind is treated like being outside a read.
  if (!errors || kind < 0 || kind >= kKsFloatReplacementKinds) return false;
  KsFloatTally& tally = errors->floats[kind];
  // Only the first number's text is kept, cut to 63 characters.
  if (tally.count++ == 0 && text) {
    std::strncpy(tally.first, text, sizeof tally.first - 1);
    tally.first[sizeof tally.first - 1] = '\0';
  }
  return true;
}

void KsPrintFloatReplaced(KsFloatReplacement kind, const char* text, int count) {
  if (count <= 0) return;
  if (!text) text = "";
  const bool range = kind == kKsFloatOutOfRange;
  if (count == 1) {
    // For a single number, an out-of-range "-1e50" is reported as read as -FLT_MAX, and a
    // non-decimal one as read as 0.
    const double value = !range ? 0.0 : text[0] == '-' ? -FLT_MAX : FLT_MAX;
    KsDiagnose("KsParseFloat()\n  Warning : %s is %s, read as %g.\n", text,
               range ? "out of the float range" : "not a decimal number", value);
    return;
  }
  // With a count of 3, the warning names the first number and "2 more numbers".
  KsDiagnose("KsParseFloat()\n  Warning : %s and %d more %s are %s.\n", text, count - 1,
             count == 2 ? "number" : "numbers",
             range ? "out of the float range, read as the largest float of their sign"
                   : "not decimal numbers, read as 0");
}

KsReadErrorScope::~KsReadErrorScope() {
  KsReadErrors* errors = Current();
  // The outer record is restored before printing, so the warnings are not counted into any record.
  Current() = outer_;
  if (!errors) return;
  for (int kind = 0; kind < kKsFloatReplacementKinds; ++kind)
    KsPrintFloatReplaced(static_cast<KsFloatReplacement>(kind), errors->floats[kind].first,
                         errors->floats[kind].count);
}

// Drops the record without printing its warnings or restoring an outer one.
void KsReadErrorScope::Reset() { Current() = nullptr; }
