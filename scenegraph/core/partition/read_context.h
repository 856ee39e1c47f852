// One read under way: where it reads from (the working folder changed to
// the file's own, so that relative names inside it resolve there), what it
// has said (its error record), what it may spend (its allowance, which a
// nested read shares, widened by its own file), and what it keeps alive
// until its words are realised (nodes let go of that a USE may still name,
// the EXTERNPROTO files it has read). A file read for an EXTERNPROTO
// statement is a child of the read that names it.
#pragma once

#include "scenegraph/core/object/read_release.h"
#include "scenegraph/core/protos/proto_interface.h"
#include "scenegraph/core/reading/read_allowance.h"
#include "scenegraph/core/reading/read_errors.h"
#include "scenegraph/core/reading/working_dir.h"

class QmReadWordFile;
struct KsWordNode;

class KsReadContext {
 public:
  // A read of the file at path, recording into errors; or, with no path, of
  // the word tree root realised in place (no folder, no record).
  KsReadContext(const char* path, KsReadErrors* errors, KsWordNode* root = nullptr);
  ~KsReadContext();
  KsReadContext(const KsReadContext&) = delete;
  KsReadContext& operator=(const KsReadContext&) = delete;

  // The innermost read under way, null when none is.
  static KsReadContext* Current();
  // Whether some read under way is of a file (the outermost of which
  // catches memory running out for all).
  static bool InFile();
  // The read this one is nested in, null for the outermost.
  KsReadContext* Outer() const { return outer_; }
  // The file's words weigh it, as the reader reads them.
  void Weigh(const QmReadWordFile* reader) { allowance_.SetReader(reader); }
  // The words are realised: what was kept for them goes (and the nodes let
  // go of are charged) before the read's last check.
  void LetGo();

 private:
  KsReadContext* outer_;
  bool file_;
  KsWorkingDirScope folder_;
  KsReadErrorScope errors_;
  KsReadAllowanceScope allowance_;
  KsExternReadScope externFiles_;
  KsReadReleaseScope releases_;
};

// For tests, the one reset of reading: no read under way, and every part of
// a read's state back to its start (allowance and its rules, error record,
// nodes kept alive, EXTERNPROTO files and instances being built, the parse
// arenas' limit). The working folder needs none: the process's own is put
// back by each read as it ends.
void KsResetReads();
