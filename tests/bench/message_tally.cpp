/*
 * Sends stderr into a scratch file while the object lives and then sums up what was caught. The
 * constructor saves a duplicate of stderr's descriptor and points stderr at the file. Summary
 * calls Restore first so nothing more reaches the file, then reads and removes it. A saved_ of -1
 * means stderr was never redirected.
 */
#include "message_tally.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <vector>

#if defined(_WIN32)
#include <io.h>
#define LV_DUP _dup
#define LV_DUP2 _dup2
#define LV_CLOSE _close
#define LV_FILENO _fileno
#else
#include <unistd.h>
#define LV_DUP dup
#define LV_DUP2 dup2
#define LV_CLOSE close
#define LV_FILENO fileno
#endif

namespace lvbench {

MessageTally::MessageTally() : file_("messages.txt") {
  if (file_.Path().empty()) return;
  // Flushed first so text already buffered goes to the real stderr, not the file.
  std::fflush(stderr);
  FILE* out = std::fopen(file_.Path().c_str(), "w");
  if (!out) return;
  saved_ = LV_DUP(LV_FILENO(stderr));
  if (saved_ >= 0 && LV_DUP2(LV_FILENO(out), LV_FILENO(stderr)) == -1) {
    LV_CLOSE(saved_);
    saved_ = -1;
  }
  // Closing is harmless here, since stderr now holds its own descriptor for the file.
  std::fclose(out);
}

MessageTally::~MessageTally() { Restore(); }

void MessageTally::Restore() {
  if (saved_ < 0) return;
  std::fflush(stderr);
  LV_DUP2(saved_, LV_FILENO(stderr));
  LV_CLOSE(saved_);
  saved_ = -1;
}

std::string MessageTally::Summary(int most) {
  if (saved_ < 0) return "";
  Restore();
  std::ifstream in(file_.Path());
  std::vector<std::string> order;
  std::map<std::string, long long> counts;
  long long lines = 0;
  for (std::string line; std::getline(in, line); ++lines) {
    // Drops a trailing carriage return so lines written with CR LF count with the same lines
    // written without it.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The map alone would sort the lines; order keeps each one where it first came.
    if (counts[line]++ == 0) order.push_back(line);
  }
  in.close();
  file_.Remove();
  if (lines == 0) return "";
  std::string text = "  messages, " + std::to_string(lines) + " lines:\n";
  for (size_t i = 0; i < order.size() && (int)i < most; ++i)
    text += "    " + std::to_string(counts[order[i]]) + " x \"" + order[i] + "\"\n";
  // With most at 6 and 9 distinct lines, six are listed and then "and 3 other distinct lines".
  if ((int)order.size() > most)
    text += "    and " + std::to_string(order.size() - most) + " other distinct lines\n";
  return text;
}

}  // namespace lvbench
