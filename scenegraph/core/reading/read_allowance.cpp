#include "scenegraph/core/reading/read_allowance.h"

#include <cstring>
#include <vector>

#include "scenegraph/core/diagnostics/diagnostics.h"
#include "scenegraph/core/memory/heap_count.h"
#include "scenegraph/core/reading/word_reader.h"
#include "scenegraph/core/reading/word_tree.h"

struct KsReadAllowanceAccess {
  static KsReadAllowanceScope* Outer(KsReadAllowanceScope* s) { return s->outer_; }
  static int64_t Weight(KsReadAllowanceScope* s);
};

namespace {
enum Refusal { kNotRefused = 0, kRefusedForBytes, kRefusedForSteps };

struct Allowance {
  KsReadAllowanceScope* scope = nullptr;  // innermost read under way
  int64_t start = 0;                      // bytes held when the read began
  KsAllowance bytes;                      // held above start
  KsAllowance steps;
  int64_t weighed = 0;      // file bytes the limits have grown by
  int64_t closedBytes = 0;  // words of files read and closed
  Refusal refused = kNotRefused;
};

Allowance& State() {
  static Allowance allowance;
  return allowance;
}

KsReadRules& Rules() {
  static KsReadRules rules;
  return rules;
}

// Bytes of the words of a tree, a blank after each: the file's text less
// its comments and runs of blanks. Only for a tree that no reader weighed
// (one realised on its own), and only once a read goes past a floor.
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

// What the process may still take, when it has a ceiling: a read keeps an
// eighth of it for what follows the read and for the allocations between
// two checks.
int64_t HeadroomOf(int64_t start) {
  const size_t ceiling = KsHeapCeiling();
  if (ceiling == 0) return INT64_MAX;
  const int64_t room = (int64_t)ceiling - start;
  return room > 0 ? room - room / 8 : 0;
}

// Every file of the read so far, weighed: those closed, and those open as
// far as they are read.
int64_t FileBytes(const Allowance& a) {
  int64_t bytes = a.closedBytes;
  for (KsReadAllowanceScope* s = a.scope; s; s = KsReadAllowanceAccess::Outer(s))
    bytes += KsReadAllowanceAccess::Weight(s);
  return bytes;
}

// The limits grow with the files as they are read; looked at only when the
// read would pass them, so that an ordinary read never weighs a tree.
void Widen(Allowance& a) {
  const int64_t weight = FileBytes(a);
  if (weight <= a.weighed) return;
  a.bytes.Widen(weight - a.weighed);
  a.bytes.Cap(HeadroomOf(a.start));
  a.steps.Widen(weight - a.weighed);
  a.weighed = weight;
}

bool Refuse(Allowance& a, Refusal why) {
  a.refused = why;
  const char* reason = why == kRefusedForSteps ? "Too complex for a file of its size."
                                               : "Too large for the memory available.";
  KsDiagnose("KsPartition::ReadFile()\n  %s\n", reason);
  return false;
}

// Whether the read holds what it holds now, and more bytes besides.
bool Check(Allowance& a, int64_t more) {
  if (a.refused != kNotRefused) return false;
  const int64_t used = (int64_t)KsHeapHeld() - a.start;
  a.bytes.Hold(used);
  if (used + more <= a.bytes.Limit() && a.steps.Fits()) return true;
  Widen(a);
  if (used + more > a.bytes.Limit()) return Refuse(a, kRefusedForBytes);
  if (!a.steps.Fits()) return Refuse(a, kRefusedForSteps);
  return true;
}
}  // namespace

int64_t KsReadAllowanceAccess::Weight(KsReadAllowanceScope* s) {
  if (s->reader_) return s->reader_->GetWordBytes();
  if (!s->root_) return 0;
  if (s->treeBytes_ < 0) s->treeBytes_ = TreeBytes(s->root_);
  return s->treeBytes_;
}

void KsSetReadRules(const KsReadRules& rules) { Rules() = rules; }
const KsReadRules& KsGetReadRules() { return Rules(); }

KsReadAllowanceScope::KsReadAllowanceScope(KsWordNode* root) : outer_(State().scope), root_(root) {
  Allowance& a = State();
  if (!outer_) {
    a = Allowance();
    a.start = (int64_t)KsHeapHeld();
    a.bytes = KsAllowance(Rules().bytes);
    a.bytes.Cap(HeadroomOf(a.start));
    a.steps = KsAllowance(Rules().steps);
  }
  a.scope = this;
}

KsReadAllowanceScope::~KsReadAllowanceScope() {
  Allowance& a = State();
  // A nested file's words still count once it is closed.
  if (outer_) a.closedBytes += KsReadAllowanceAccess::Weight(this);
  a.scope = outer_;
  // What the read used stays readable until the next one.
  if (!outer_) a.weighed = a.closedBytes + KsReadAllowanceAccess::Weight(this);
}

bool KsReadUnderWay() { return State().scope != nullptr; }

bool KsReadAllows() {
  Allowance& a = State();
  return !a.scope || Check(a, 0);
}

bool KsReadChargeSteps(int64_t steps) {
  Allowance& a = State();
  if (!a.scope) return true;
  a.steps.Charge(steps);
  return Check(a, 0);
}

bool KsReadAllowsMore(int64_t bytes) {
  Allowance& a = State();
  return !a.scope || Check(a, bytes > 0 ? bytes : 0);
}

namespace {
int64_t& Walked() {
  static int64_t walked = 0;
  return walked;
}
}  // namespace

void KsCountWalked(int64_t items) { Walked() += items; }
int64_t KsWalkedItems() { return Walked(); }

bool KsReadSpent() { return State().scope && State().refused != kNotRefused; }

int64_t KsReadPeakBytes() { return State().bytes.Peak(); }
int64_t KsReadSteps() { return State().steps.Used(); }
int64_t KsReadByteLimit() { return State().bytes.Limit(); }
int64_t KsReadStepLimit() { return State().steps.Limit(); }
int64_t KsReadFileBytes() {
  const Allowance& a = State();
  return a.scope ? FileBytes(a) : a.weighed;
}
bool KsReadWasRefused() { return State().refused != kNotRefused; }
bool KsReadRefusedForSteps() { return State().refused == kRefusedForSteps; }

void KsReadAllowanceScope::Reset() {
  State() = Allowance();
  Rules() = KsReadRules();
}
