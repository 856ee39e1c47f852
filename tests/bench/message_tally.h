// Holds back what a run writes to stderr and sums it up. A hostile world
// can make a reader print a line for each of a million refused fields;
// the benchmark's log should show the figures, with each distinct message
// once and how often it came.
#ifndef LV_BENCH_MESSAGE_TALLY_H
#define LV_BENCH_MESSAGE_TALLY_H

#include <string>

#include "scratch_file.h"

namespace lvbench {

class MessageTally {
 public:
  // stderr goes to a scratch file from here on (left as it is when the
  // file cannot be made).
  MessageTally();
  ~MessageTally();
  MessageTally(const MessageTally&) = delete;
  MessageTally& operator=(const MessageTally&) = delete;

  // Gives stderr back and returns the distinct lines in the order they
  // first came, each with its count, at most `most` of them; empty when
  // nothing was written.
  std::string Summary(int most = 6);

 private:
  void Restore();
  ScratchFile file_;
  int saved_ = -1;
};

}  // namespace lvbench

#endif
