// While a file's statements are realised, a node that a field lets go of is
// not freed at once. A list holds its elements only once the whole list is
// read, so a node just read sits unreferenced in the list around it; a
// field given twice in its body (or a list that took it and then another
// value) would free it under that list, and a later USE would name it
// after its memory is gone. The references the fields drop are kept until
// the realisation ends, so every node read lives until then.
#pragma once

#include <vector>

class KsNode;

// Collects the dropped references while it lives and drops them at its end.
// A scope inside another (a file read for an EXTERNPROTO) keeps its own.
class KsReadReleaseScope {
 public:
  KsReadReleaseScope();
  ~KsReadReleaseScope();
  // Drops what it kept now, before the scope goes (the innermost only).
  void End();
  KsReadReleaseScope(const KsReadReleaseScope&) = delete;
  KsReadReleaseScope& operator=(const KsReadReleaseScope&) = delete;

 private:
  // No scope collecting: what an abandoned read kept is left to leak
  // rather than dropped under nodes that may be half made.
  static void Reset();
  friend void KsResetReads();

  KsReadReleaseScope* outer_;
  std::vector<KsNode*> held_;
  bool ended_ = false;
  friend void KsReleaseAfterRead(KsNode* node);
  friend long long KsReadReleasesPending();
};

// Drops one reference to node (null accepted): at once outside a read or
// when nothing can name it again, at the end of the read under way else.
void KsReleaseAfterRead(KsNode* node);
// References kept for the read under way, for tests.
long long KsReadReleasesPending();
