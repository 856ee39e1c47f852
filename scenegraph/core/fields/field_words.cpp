/*
 * Turns reader words into field values and writes text back out: booleans from a keyword in any
 * letter case, strings from a plain word or a group of pieces, and text output that skips empty
 * strings. A string group is a word whose text is two quote marks, with its pieces chained from
 * child through next.
 */
#include "scenegraph/core/fields/field_words.h"

#include <cstdlib>
#include <cstring>

#include "scenegraph/core/diagnostics/diagnostics.h"
#include "scenegraph/core/writing/out_stream.h"
#include "scenegraph/core/fields/string_value.h"
#include "scenegraph/core/reading/word_convert.h"
#include "scenegraph/core/reading/word_tree.h"

KSBOOL KsParseBoolWord(const char* text) {
  // The reader's words hold at most 255 bytes; a longer text is cut.
  char upper[256];
  size_t length = text ? std::strlen(text) : 0;
  if (length > sizeof(upper) - 1) length = sizeof(upper) - 1;
  char word[256];
  // Copying into word bounds what KsCopyUpper sees, so "true", "True" and "TRUE" all match.
  if (length > 0) std::memcpy(word, text, length);
  word[length] = '\0';
  KsCopyUpper(upper, word);
  if (std::strcmp(upper, "TRUE") == 0) return KS_TRUE;
  if (std::strcmp(upper, "FALSE") == 0) return KS_FALSE;
  KsDiagnose("Unknown KSBOOL specifier %s\n", upper);
  // An unknown word is reported and read as false.
  return KS_FALSE;
}

bool KsIsStringGroup(const KsWordNode* word) {
  return word != nullptr && word->text != nullptr && std::strcmp(word->text, "\"\"") == 0;
}

int KsReadStringWord(const KsWordNode* word, KsString* out) {
  // A plain word is assigned as it stands, and Assign's result is returned.
  if (!KsIsStringGroup(word))
    return out->Assign(word ? static_cast<const char*>(word->text) : nullptr);
  // A long string arrives in 255-byte pieces; join them, whatever the length.
  size_t total = 0;
  // A first pass sums the lengths so that one block holds every piece; a null piece counts as
  // empty.
  for (const KsWordNode* piece = word->child; piece; piece = piece->next)
    total += piece->text ? std::strlen(piece->text) : 0;
  char* joined = static_cast<char*>(std::malloc(total + 1));
  // Out of memory returns 1 without calling Assign, so out is left as it was.
  if (joined == nullptr) return 1;
  size_t at = 0;
  for (const KsWordNode* piece = word->child; piece; piece = piece->next) {
    if (piece->text == nullptr) continue;
    size_t n = std::strlen(piece->text);
    std::memcpy(joined + at, piece->text, n);
    at += n;
  }
  joined[at] = '\0';
  int result = out->Assign(joined);
  std::free(joined);
  return result;
}

void KsWriteText(KsOutStream* stream, const char* text) {
  // Null or empty text writes nothing, so Write is never called with an empty string.
  if (stream != nullptr && text != nullptr && text[0] != '\0') stream->Write(text);
}
