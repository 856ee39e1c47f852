// One measure of what a piece of work may cost, shared by a read and a frame:
// a floor every piece has, plus so much for each byte of the files it comes
// from, never past a ceiling. The units are the user's own (bytes held, steps
// taken, items drawn); the allowance only says whether the work still fits.
#pragma once

#include <cstdint>

struct KsAllowanceRule {
  int64_t floor = 0;
  int64_t perByte = 0;
  int64_t ceiling = INT64_MAX;
};

class KsAllowance {
 public:
  KsAllowance() = default;
  explicit KsAllowance(const KsAllowanceRule& rule);

  // The files behind the work are fileBytes larger: the limit grows by the
  // rule's rate, up to its ceiling.
  void Widen(int64_t fileBytes);
  // The limit never passes most (room left in the process, say).
  void Cap(int64_t most);

  // Adds units of work; false once the total is past the limit.
  bool Charge(int64_t units);
  // Sets the units in use (a level such as bytes held, not a sum); false
  // when it is past the limit. The highest level set is kept as the peak.
  bool Hold(int64_t units);

  bool Fits() const { return used_ <= limit_; }
  int64_t Used() const { return used_; }
  int64_t Peak() const { return peak_; }
  int64_t Limit() const { return limit_; }
  const KsAllowanceRule& Rule() const { return rule_; }

 private:
  KsAllowanceRule rule_;
  int64_t limit_ = 0;
  int64_t used_ = 0;
  int64_t peak_ = 0;
};
