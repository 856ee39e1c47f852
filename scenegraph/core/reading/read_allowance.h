// What one read of a file may cost, measured: the bytes it really holds
// (KsHeapHeld, parse arena, nodes, copies, tables and values alike) and the
// steps it takes (nodes made, values handed on, deliveries, node visits,
// references kept, items of tables and lists walked), each against one
// allowance that grows with the file: a floor every file has, plus so much
// for each byte of its words (files read for EXTERNPROTO included), and
// never more than the 32-bit program can safely hold. Past either, the read
// stops and fails, said once: as too large for memory, or as too complex
// for its size; it gives back all it made.
#pragma once

#include <cstddef>
#include <cstdint>

#include "scenegraph/core/memory/allowance.h"

struct KsWordNode;
class QmReadWordFile;

// Bytes any read may hold, whatever the size of its file, and further bytes
// for each byte of its words.
constexpr int64_t KS_READ_BYTES_FLOOR = int64_t(256) << 20;
constexpr int64_t KS_READ_BYTES_PER_BYTE = 64;
// The most a read may hold in any case: with the scene it replaces and a
// frame's buffers, what a 32-bit address space can safely take.
constexpr int64_t KS_READ_BYTES_CEILING = int64_t(1536) << 20;
// Steps, the same way: a node made or copied, a delivery, a value handed
// on through IS or along a route, a node or an element walked by the cycle
// check, a route passed, a reference kept to the end of the read. A step
// costs at most some 100 ns natively and twice that in the 32-bit program,
// so that a file of 4 MB is read or refused within 20 s there; ordinary
// worlds take a few steps a byte.
constexpr int64_t KS_READ_STEPS_FLOOR = 25000000;
constexpr int64_t KS_READ_STEPS_PER_BYTE = 16;

// The rules of the reads to come: bytes held and steps taken. Tests read
// under small ones where the size does not matter to what they check.
struct KsReadRules {
  KsAllowanceRule bytes{KS_READ_BYTES_FLOOR, KS_READ_BYTES_PER_BYTE, KS_READ_BYTES_CEILING};
  KsAllowanceRule steps{KS_READ_STEPS_FLOOR, KS_READ_STEPS_PER_BYTE, INT64_MAX};
};
void KsSetReadRules(const KsReadRules& rules);
const KsReadRules& KsGetReadRules();

// While it lives, a read of the word tree root is under way. A scope opened
// inside another (an EXTERNPROTO file) shares the outer read's allowance,
// widened by its own file.
class KsReadAllowanceScope {
 public:
  explicit KsReadAllowanceScope(KsWordNode* root);
  ~KsReadAllowanceScope();
  // The file's words, weighed by the reader as it reads them: a scope
  // opened before its words are read weighs them as they come, and
  // charges the tree's blocks too.
  void SetReader(const QmReadWordFile* reader) { reader_ = reader; }
  // The read's words, once they are built, when no reader weighed them.
  void SetRoot(KsWordNode* root) { root_ = root; }
  KsReadAllowanceScope(const KsReadAllowanceScope&) = delete;
  KsReadAllowanceScope& operator=(const KsReadAllowanceScope&) = delete;

 private:
  // No read under way, nothing charged, the rules of every read: once a
  // read is abandoned, with the rest of its state.
  static void Reset();
  friend void KsResetProtoGlobals();

  KsReadAllowanceScope* outer_;
  KsWordNode* root_;
  const QmReadWordFile* reader_ = nullptr;
  int64_t treeBytes_ = -1;  // root_'s words, once weighed
  friend struct KsReadAllowanceAccess;
};

// Whether a read is under way (some scope is open).
bool KsReadUnderWay();

// Whether the read under way may go on: checks what it holds now. The first
// refusal says so once; from then on every check of the read refuses.
// Always true outside a read.
bool KsReadAllows();
// Adds steps to the read under way and checks as KsReadAllows does.
bool KsReadChargeSteps(int64_t steps);
// Whether the read under way may take bytes more than it holds now (a
// list about to be made): false refuses the read before it takes them.
bool KsReadAllowsMore(int64_t bytes);
// Items of tables, lists and paths that charged steps walk (elements a
// cycle check looks at, routes an event passes, labels a dying node
// clears), counted where they are walked, process-wide: what the steps
// really cost, so that a test can hold it against what they charge.
void KsCountWalked(int64_t items);
int64_t KsWalkedItems();

// Whether the read under way has been refused: its realisers and copies
// stop at once, without reporting what they leave undone.
bool KsReadSpent();

// Figures of the read under way, or of the last one (for tests and
// benchmarks): the most it held above its start, steps taken, its
// allowances as far as they are known, and whether it was refused.
int64_t KsReadPeakBytes();
int64_t KsReadSteps();
int64_t KsReadByteLimit();
int64_t KsReadStepLimit();
// The weight of its files: bytes of their words, as the limits count them
// (a frame's allowance grows by the same weight).
int64_t KsReadFileBytes();
bool KsReadWasRefused();
// Whether that refusal was for its steps (too complex), not its bytes.
bool KsReadRefusedForSteps();
