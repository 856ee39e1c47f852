/*
 * Implements KsString, a heap copy of a C string kept in text_ and allocated with KsHeapAlloc, so
 * it counts toward the heap total. Each constructor registers the class record first. Each
 * assignment goes through Assign, which copies the new text before freeing the old.
 */
#include <cstdlib>
#include <cstring>

#include "scenegraph/core/fields/string_value.h"
#include "scenegraph/core/memory/heap_count.h"
#include "scenegraph/core/reading/word_tree.h"

namespace {
KsClassRecord* g_stringRecord = nullptr;

void RegisterString() {
  KsClassManager::Ensure(&g_stringRecord, "KsString", KsObject::ClassRecord());
}
}  // namespace

KsString::KsString() { RegisterString(); }

KsString::KsString(const char* text) {
  RegisterString();
  Assign(text);
}

// With no word at the cursor the string stays empty and the cursor is not advanced.
KsString::KsString(KsWordNode* cursor) {
  RegisterString();
  KsWordNode* word = KsCursorWord(cursor);
  if (!word) return;
  Assign(word->text);
  KsCursorAdvance(cursor);
}

KsString::KsString(const KsString& other) : KsObject() {
  RegisterString();
  Assign(other.text_);
}

KsString& KsString::operator=(const KsString& other) {
  Assign(other.text_);
  return *this;
}

KsString::~KsString() { Free(); }

const char* KsString::GetClassName() const { return "KsString"; }

KsClassRecord* KsString::GetClassInfo() const { return g_stringRecord; }

KsClassRecord* KsString::ClassRecord() { return g_stringRecord; }

void KsString::Free() {
  KsHeapFree(text_);
  text_ = nullptr;
}

int KsString::Assign(const char* text) {
  if (!text) {
    Free();
    return 0;
  }
  // Copy before freeing: text may be this string's own (or part of it).
  size_t length = std::strlen(text);
  char* copy = static_cast<char*>(KsHeapAlloc(length + 1));
  // When the allocation fails, the old text is kept and 1 is returned.
  if (!copy) return 1;
  std::memcpy(copy, text, length + 1);
  Free();
  text_ = copy;
  return 0;
}
