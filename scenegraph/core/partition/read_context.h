// One read under way, of one file: where it reads from (the working folder
// changed to the file's own, so that relative names inside it resolve
// there), what it has said (its error record), and what it may spend (its
// allowance, which a nested read shares, widened by its own file). A file
// read for an EXTERNPROTO statement is a child of the read that names it.
// What the read keeps alive to its end (nodes let go of, EXTERNPROTO files
// read) is kept per realisation of its words (KsReadReleaseScope,
// KsExternReadScope), which ends before the read's last check.
#pragma once

#include "scenegraph/core/reading/read_allowance.h"
#include "scenegraph/core/reading/read_errors.h"
#include "scenegraph/core/reading/working_dir.h"

class QmReadWordFile;

class KsReadContext {
 public:
  // A read of the file at path, recording into errors.
  KsReadContext(const char* path, KsReadErrors* errors);
  ~KsReadContext();
  KsReadContext(const KsReadContext&) = delete;
  KsReadContext& operator=(const KsReadContext&) = delete;

  // The innermost read under way, null when none is.
  static KsReadContext* Current();
  // The read this one is nested in, null for the outermost.
  KsReadContext* Outer() const { return outer_; }
  // The file's words weigh it, as the reader reads them.
  void Weigh(const QmReadWordFile* reader) { allowance_.SetReader(reader); }

 private:
  KsReadContext* outer_;
  KsWorkingDirScope folder_;
  KsReadErrorScope errors_;
  KsReadAllowanceScope allowance_;
};

// For tests: no read under way, and every part of a read's state back to
// its start (allowance and its rules, error record, EXTERNPROTO files and
// instances being built).
void KsResetReads();
