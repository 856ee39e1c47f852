/*
 * Tracks units of work against a limit that starts at the smaller of the rule's floor and ceiling,
 * grows with Widen and shrinks with Cap. Charge adds units, Hold sets them, and both update the
 * peak. The sums in Scaled, Widen and Charge are guarded, so they stop at the ceiling or at
 * INT64_MAX rather than overflow.
 */
#include "scenegraph/core/memory/allowance.h"

namespace {
int64_t Min(int64_t a, int64_t b) { return a < b ? a : b; }

// rate * bytes, saturating: a rate and a size can each be large.
int64_t Scaled(int64_t rate, int64_t bytes) {
  if (rate <= 0 || bytes <= 0) return 0;
  if (bytes > INT64_MAX / rate) return INT64_MAX;
  return rate * bytes;
}
}  // namespace

KsAllowance::KsAllowance(const KsAllowanceRule& rule)
    : rule_(rule), limit_(Min(rule.floor, rule.ceiling)) {}

void KsAllowance::Widen(int64_t fileBytes) {
  const int64_t more = Scaled(rule_.perByte, fileBytes);
  // Comparing more with the room left avoids computing limit_ + more past the ceiling; for
  // example, limit 100, ceiling 150 and more 80 give 150.
  limit_ = more > rule_.ceiling - limit_ ? rule_.ceiling : limit_ + more;
}

void KsAllowance::Cap(int64_t most) { limit_ = Min(limit_, most); }

bool KsAllowance::Charge(int64_t units) {
  used_ = units > INT64_MAX - used_ ? INT64_MAX : used_ + units;
  if (used_ > peak_) peak_ = used_;
  return Fits();
}

bool KsAllowance::Hold(int64_t units) {
  used_ = units;
  if (used_ > peak_) peak_ = used_;
  return Fits();
}
