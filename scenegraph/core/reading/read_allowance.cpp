#include "scenegraph/core/reading/read_allowance.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "scenegraph/core/memory/heap_count.h"
#include "scenegraph/core/reading/word_tree.h"

struct KsReadAllowanceAccess {
  static KsReadAllowanceScope* Outer(KsReadAllowanceScope* s) { return s->outer_; }
  static KsWordNode* Root(KsReadAllowanceScope* s) { return s->root_; }
  static int& Counted(KsReadAllowanceScope* s) { return s->counted_; }
};

namespace {
struct Allowance {
  KsReadAllowanceScope* scope = nullptr;  // innermost read under way
  int64_t start = 0;                      // bytes held when the read began
  int64_t peak = 0;                       // most held above start, as checked
  int64_t steps = 0;
  int64_t byteLimit = KS_READ_BYTES_FLOOR;
  int64_t stepLimit = KS_READ_STEPS_FLOOR;
  int sized = 0;            // the files' words are in the limits
  int64_t closedBytes = 0;  // words of files read and closed before then
  int spent = 0;
};

Allowance& State() {
  static Allowance allowance;
  return allowance;
}

// Bytes of the words of a tree, a blank after each: the file's text less
// its comments and runs of blanks. Only counted once a read goes past a
// floor, so that ordinary reads never walk their tree for it.
int64_t TreeBytes(KsWordNode* root) {
  int64_t bytes = 0;
  std::vector<KsWordNode*> stack;
  if (root) stack.push_back(root);
  while (!stack.empty()) {
    KsWordNode* node = stack.back();
    stack.pop_back();
    for (; node; node = node->next) {
      const char* text = node->text;
      bytes += (text ? (int64_t)std::strlen(text) : 0) + 1;
      // A packed run knows its words' bytes: counting them must not make their nodes.
      if (const KsWordRun* run = node->child.Run())
        bytes += run->textBytes;
      else if (node->child)
        stack.push_back(node->child);
    }
  }
  return bytes;
}

int64_t Min(int64_t a, int64_t b) { return a < b ? a : b; }

// What the process may still take, when it has a ceiling: a read keeps an
// eighth of it for what follows the read and for the allocations between
// two checks.
int64_t HeadroomOf(int64_t start) {
  const size_t ceiling = KsHeapCeiling();
  if (ceiling == 0) return KS_READ_BYTES_CEILING;
  const int64_t room = (int64_t)ceiling - start;
  return room > 0 ? room - room / 8 : 0;
}

void AddBytes(Allowance& a, int64_t bytes) {
  a.byteLimit = Min(a.byteLimit + KS_READ_BYTES_PER_BYTE * bytes, KS_READ_BYTES_CEILING);
  a.byteLimit = Min(a.byteLimit, HeadroomOf(a.start));
  a.stepLimit += KS_READ_STEPS_PER_BYTE * bytes;
}

void AddSizes(Allowance& a) {
  AddBytes(a, a.closedBytes);
  a.closedBytes = 0;
  for (KsReadAllowanceScope* s = a.scope; s; s = KsReadAllowanceAccess::Outer(s)) {
    int& counted = KsReadAllowanceAccess::Counted(s);
    if (counted || !KsReadAllowanceAccess::Root(s)) continue;
    counted = 1;
    AddBytes(a, TreeBytes(KsReadAllowanceAccess::Root(s)));
  }
}

bool Check(Allowance& a) {
  if (a.spent) return false;
  const int64_t used = (int64_t)KsHeapHeld() - a.start;
  if (used > a.peak) a.peak = used;
  if (used <= a.byteLimit && a.steps <= a.stepLimit) return true;
  if (!a.sized) {
    a.sized = 1;
    AddSizes(a);
    if (used <= a.byteLimit && a.steps <= a.stepLimit) return true;
  }
  a.spent = 1;
  std::fprintf(stderr, "KsPartition::ReadFile()\n");
  std::fprintf(stderr, "  Too large for the memory available.\n");
  return false;
}
}  // namespace

KsReadAllowanceScope::KsReadAllowanceScope(KsWordNode* root) : outer_(State().scope), root_(root) {
  Allowance& a = State();
  if (!outer_) {
    a = Allowance();
    a.start = (int64_t)KsHeapHeld();
    a.byteLimit = Min(a.byteLimit, HeadroomOf(a.start));
  }
  a.scope = this;
  // Once the floor is passed, a nested file widens the allowance at once.
  if (a.sized) AddSizes(a);
}

void KsReadAllowanceScope::SetRoot(KsWordNode* root) {
  root_ = root;
  if (State().sized) AddSizes(State());
}

KsReadAllowanceScope::~KsReadAllowanceScope() {
  Allowance& a = State();
  a.scope = outer_;
  // An EXTERNPROTO file read before the floor was passed still widens the
  // allowance once it is.
  if (outer_ && !counted_ && !a.sized) a.closedBytes += TreeBytes(root_);
  // What the read used stays readable until the next one.
}

bool KsReadAllows() {
  Allowance& a = State();
  return !a.scope || Check(a);
}

bool KsReadChargeSteps(int64_t steps) {
  Allowance& a = State();
  if (!a.scope) return true;
  a.steps += steps;
  return Check(a);
}

namespace {
int64_t& Walked() {
  static int64_t walked = 0;
  return walked;
}
}  // namespace

void KsCountWalked(int64_t items) { Walked() += items; }
int64_t KsWalkedItems() { return Walked(); }

bool KsReadSpent() { return State().scope && State().spent; }

int64_t KsReadPeakBytes() { return State().peak; }
int64_t KsReadSteps() { return State().steps; }
int64_t KsReadByteLimit() { return State().byteLimit; }
int64_t KsReadStepLimit() { return State().stepLimit; }
bool KsReadWasRefused() { return State().spent != 0; }

void KsResetReadAllowance() { State() = Allowance(); }
