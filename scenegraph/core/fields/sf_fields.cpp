/*
 * Implements the single-value fields: each class prints its value as text words, reads it back
 * from a word cursor, copies it into another field of the same class, and stores it through Set.
 * Every Set goes through RunSet or RunFallibleSet. These bracket the store with the field's
 * BeforeSet and AfterSet hooks and then announce the change with ValueChanged, so Realize and
 * ExecCopyTo end in the same protocol. Of these classes only KsSFNode overrides the hooks:
 * BeforeSet remembers the old node in previous_, and AfterSet drops a node that would hold the
 * owner, references the new node and hands the old one to KsReleaseAfterRead. If KsSFString or
 * KsSFImage cannot allocate their copy, the old value stays and no change is announced.
 */
#include "scenegraph/core/fields/sf_fields.h"

#include <cstring>

#include "scenegraph/core/diagnostics/diagnostics.h"
#include "scenegraph/core/fields/field_words.h"
#include "scenegraph/core/object/node.h"
#include "scenegraph/core/object/read_release.h"
#include "scenegraph/core/object/node_containment.h"
#include "scenegraph/core/object/node_duplicator.h"
#include "scenegraph/core/writing/out_stream.h"
#include "scenegraph/core/partition/partition.h"
#include "scenegraph/core/reading/word_convert.h"
#include "scenegraph/core/reading/word_reading.h"
#include "scenegraph/core/reading/word_tree.h"

namespace {

// The set protocol around a store that cannot fail.
template <class Store>
int RunSet(KsField* field, Store store) {
  // BeforeSet runs before the store so a hook can still see the old value; KsSFNode records it
  // here.
  field->BeforeSet();
  store();
  field->AfterSet();
  field->ValueChanged();
  return 0;
}

// The same for a store that may run out of memory: the old value stays and
// no change is announced.
template <class Store>
int RunFallibleSet(KsField* field, Store store) {
  field->BeforeSet();
  int failed = store();
  // AfterSet runs even when the store failed, so hooks that stash state in BeforeSet always get to
  // undo it.
  field->AfterSet();
  // A failed store returns 1 before ValueChanged, so nothing is announced for a value that did not
  // change.
  if (failed != 0) return 1;
  field->ValueChanged();
  return 0;
}

// Whether count words are left; reports and returns false otherwise.
bool HasWords(KsWordNode* cursor, int count, const char* message) {
  // Called before a Realize reads anything; on a shortage the callers return 1 before advancing
  // the cursor.
  if (KsCursorHasWords(cursor, count)) return true;
  KsDiagnose("%s", message);
  return false;
}

float ParseFloat(const KsWordNode* word) { return KsParseFloat(word->text); }

// A final double quote closes the text unless an odd run of backslashes
// escapes it.
bool EndsWithClosingQuote(const char* text, size_t length) {
  if (length == 0 || text[length - 1] != '"') return false;
  size_t backslashes = 0;
  while (backslashes + 1 < length && text[length - 2 - backslashes] == '\\') ++backslashes;
  // The loop counts the backslashes right before the final quote without reading before text[0].
  // For the three characters a\" it counts one, which is odd, so the quote is escaped; a\\" counts
  // two and the quote closes the text.
  return backslashes % 2 == 0;
}

}  // namespace

// ---- KsSFInt

const char* KsSFInt::GetClassName() const { return "KsSFInt"; }

// The trailing space separates this value from the next word in the output; the indent is unused
// for a number.
int KsSFInt::Print(KsOutStream* stream, int) const {
  stream->Printf("%d ", value_);
  return 0;
}

// Reads one integer word, steps past it, then stores through Set so the change is announced like
// any other.
int KsSFInt::Realize(KsPartition*, KsWordNode* cursor) {
  if (!HasWords(cursor, 1, "Error RealizeSFInt\n")) return 1;
  int v = KsParseInt(KsCursorWord(cursor)->text);
  KsCursorAdvance(cursor);
  Set(v);
  return 0;
}

// target must be a KsSFInt: the static_cast does no check, so callers must pair fields of the same
// class.
int KsSFInt::ExecCopyTo(KsField* target) {
  static_cast<KsSFInt*>(target)->Set(value_);
  return 0;
}

int KsSFInt::Set(int value) {
  return RunSet(this, [&] { value_ = value; });
}

// ---- KsSFFloat

const char* KsSFFloat::GetClassName() const { return "KsSFFloat"; }

int KsSFFloat::Print(KsOutStream* stream, int) const {
  stream->Printf("%s ", KsFloatText(value_).text);
  return 0;
}

int KsSFFloat::Realize(KsPartition*, KsWordNode* cursor) {
  if (!HasWords(cursor, 1, "Error RealizeSFFlaot\n")) return 1;
  float v = ParseFloat(KsCursorWord(cursor));
  KsCursorAdvance(cursor);
  Set(v);
  return 0;
}

int KsSFFloat::ExecCopyTo(KsField* target) {
  static_cast<KsSFFloat*>(target)->Set(value_);
  return 0;
}

int KsSFFloat::Set(float value) {
  return RunSet(this, [&] { value_ = value; });
}

// ---- KsSFTime

const char* KsSFTime::GetClassName() const { return "KsSFTime"; }

int KsSFTime::Print(KsOutStream* stream, int) const {
  stream->Printf("%s ", KsFloatText(value_).text);
  return 0;
}

// A time is read exactly like a plain float, from one word.
int KsSFTime::Realize(KsPartition*, KsWordNode* cursor) {
  if (!HasWords(cursor, 1, "Error RealizeSFTime\n")) return 1;
  float v = ParseFloat(KsCursorWord(cursor));
  KsCursorAdvance(cursor);
  Set(v);
  return 0;
}

int KsSFTime::ExecCopyTo(KsField* target) {
  static_cast<KsSFTime*>(target)->Set(value_);
  return 0;
}

int KsSFTime::Set(float value) {
  return RunSet(this, [&] { value_ = value; });
}

// ---- KsSFVec2f

const char* KsSFVec2f::GetClassName() const { return "KsSFVec2f"; }

int KsSFVec2f::Print(KsOutStream* stream, int) const {
  stream->Printf("%s %s ", KsFloatText(value_.x).text, KsFloatText(value_.y).text);
  return 0;
}

int KsSFVec2f::Realize(KsPartition*, KsWordNode* cursor) {
  // The word count is checked first because the KsVec2f is built straight from the cursor.
  if (!HasWords(cursor, 2, "Error RealizeSFVec2f\n")) return 1;
  KsVec2f v(cursor);
  Set(v);
  return 0;
}

int KsSFVec2f::ExecCopyTo(KsField* target) {
  static_cast<KsSFVec2f*>(target)->Set(value_);
  return 0;
}

int KsSFVec2f::Set(const KsVec2f& value) {
  return RunSet(this, [&] { value_.Assign(value); });
}

// ---- KsSFVec3f

const char* KsSFVec3f::GetClassName() const { return "KsSFVec3f"; }

int KsSFVec3f::Print(KsOutStream* stream, int) const {
  stream->Printf("%s %s %s", KsFloatText(value_.x).text, KsFloatText(value_.y).text,
                 KsFloatText(value_.z).text);
  return 0;
}

int KsSFVec3f::Realize(KsPartition*, KsWordNode* cursor) {
  if (!HasWords(cursor, 3, "Error RealizeSFVec3f\n")) return 1;
  KsVec3f v(cursor);
  Set(v);
  return 0;
}

int KsSFVec3f::ExecCopyTo(KsField* target) {
  static_cast<KsSFVec3f*>(target)->Set(value_);
  return 0;
}

int KsSFVec3f::Set(const KsVec3f& value) {
  return RunSet(this, [&] { value_.Assign(value); });
}

// ---- KsSFRotation

const char* KsSFRotation::GetClassName() const { return "KsSFRotation"; }

int KsSFRotation::Print(KsOutStream* stream, int) const {
  stream->Printf("%s %s %s %s ", KsFloatText(value_.axis.x).text, KsFloatText(value_.axis.y).text,
                 KsFloatText(value_.axis.z).text, KsFloatText(value_.angle).text);
  return 0;
}

int KsSFRotation::Realize(KsPartition*, KsWordNode* cursor) {
  // Print writes the three axis components and then the angle, four words, which is the count
  // checked here.
  if (!HasWords(cursor, 4, "Error RealizeSFRotation\n")) return 1;
  KsRotation v(cursor);
  Set(v);
  return 0;
}

int KsSFRotation::ExecCopyTo(KsField* target) {
  static_cast<KsSFRotation*>(target)->Set(value_);
  return 0;
}

int KsSFRotation::Set(const KsRotation& value) {
  return RunSet(this, [&] { value_.Set(value.axis, value.angle); });
}

// ---- KsSFColor

const char* KsSFColor::GetClassName() const { return "KsSFColor"; }

int KsSFColor::Print(KsOutStream* stream, int) const {
  stream->Printf("%s %s %s ", KsFloatText(value_.r).text, KsFloatText(value_.g).text,
                 KsFloatText(value_.b).text);
  return 0;
}

int KsSFColor::Realize(KsPartition*, KsWordNode* cursor) {
  if (!HasWords(cursor, 3, "Error RealizeSFColor\n")) return 1;
  KsCol v(cursor);
  Set(v);
  return 0;
}

int KsSFColor::ExecCopyTo(KsField* target) {
  static_cast<KsSFColor*>(target)->Set(value_);
  return 0;
}

int KsSFColor::Set(float r, float g, float b) {
  return RunSet(this, [&] {
    value_.r = r;
    value_.g = g;
    value_.b = b;
  });
}

// ---- KsSFBool

const char* KsSFBool::GetClassName() const { return "KsSFBool"; }

int KsSFBool::Print(KsOutStream* stream, int) const {
  // Any value other than KS_TRUE prints as FALSE.
  stream->Printf("%s", value_ == KS_TRUE ? "TRUE " : "FALSE ");
  return 0;
}

int KsSFBool::Realize(KsPartition*, KsWordNode* cursor) {
  if (!HasWords(cursor, 1, "Error RealizeSFBool(2)\n")) return 1;
  KSBOOL v = KsParseBoolWord(KsCursorWord(cursor)->text);
  KsCursorAdvance(cursor);
  Set(v);
  return 0;
}

int KsSFBool::ExecCopyTo(KsField* target) {
  static_cast<KsSFBool*>(target)->Set(value_);
  return 0;
}

int KsSFBool::Set(KSBOOL value) {
  return RunSet(this, [&] { value_ = value; });
}

// ---- KsSFString

const char* KsSFString::GetClassName() const { return "KsSFString"; }

int KsSFString::Print(KsOutStream* stream, int) const {
  const char* text = value_.GetText();
  // A null or empty text prints as a pair of quotes, so the output still holds a word for this
  // field.
  if (text == nullptr || text[0] == '\0') {
    stream->Printf("\"\" ");
    return 0;
  }
  size_t length = std::strlen(text);
  // Text that already starts with a quote gets no opening quote added. For example, abc prints as
  // "abc", while "abc" is left alone because it both starts and ends with a quote.
  if (text[0] != '"') stream->Printf("\"");
  KsWriteText(stream, text);
  // A lone quote is its own opening quote and needs its closing one.
  if (length == 1 || !EndsWithClosingQuote(text, length)) stream->Printf("\"");
  stream->Printf(" ");
  return 0;
}

int KsSFString::Realize(KsPartition*, KsWordNode* cursor) {
  if (!HasWords(cursor, 1, "Error RealizeSFString\n")) return 1;
  KsString v;
  // A word that KsReadStringWord rejects returns 1 and leaves the cursor on that word.
  if (KsReadStringWord(KsCursorWord(cursor), &v) != 0) return 1;
  KsCursorAdvance(cursor);
  // Set's result is returned, so a failed copy is reported as a failed read.
  return Set(v);
}

int KsSFString::ExecCopyTo(KsField* target) {
  // Returns the target's Set result, so an allocation failure in the target reaches the caller.
  return static_cast<KsSFString*>(target)->Set(value_.GetText());
}

int KsSFString::Set(const char* text) {
  // Assign copies before it frees, so a field's own text may be passed.
  return RunFallibleSet(this, [&] { return value_.Assign(text); });
}

// ---- KsSFImage

const char* KsSFImage::GetClassName() const { return "KsSFImage"; }

int KsSFImage::Print(KsOutStream* stream, int indent) const { return value_.Print(stream, indent); }

int KsSFImage::Realize(KsPartition*, KsWordNode* cursor) {
  if (!HasWords(cursor, 1, "Error RealizeSFImage\n")) return 1;
  KsImage v(cursor);
  Set(v);
  return 0;
}

int KsSFImage::ExecCopyTo(KsField* target) { return static_cast<KsSFImage*>(target)->Set(value_); }

int KsSFImage::Set(const KsImage& value) {
  return RunFallibleSet(this, [&] {
    // Setting a field to its own image skips the copy and counts as success, so ValueChanged still
    // fires.
    if (&value == &value_) return 0;
    // A nonzero SetImage result makes RunFallibleSet return 1 without announcing a change.
    return value_.SetImage(value.GetWidth(), value.GetHeight(), value.GetUnit(), value.GetPixels());
  });
}

// ---- KsSFNode

const char* KsSFNode::GetClassName() const { return "KsSFNode"; }

int KsSFNode::Print(KsOutStream* stream, int indent) const {
  // An empty field prints the word NULL.
  if (node_ == nullptr) {
    stream->Printf("NULL ");
    return 0;
  }
  return node_->Write(stream, indent);
}

int KsSFNode::Realize(KsPartition* partition, KsWordNode* cursor) {
  if (!HasWords(cursor, 1, "Error RealizeSFNode\n")) return 1;
  // Nodes are only realized through a partition, so a null partition is an error even when words
  // are left.
  if (partition == nullptr) {
    KsDiagnose("Error RealizeSFNode\n");
    return 1;
  }
  KsNode* node = partition->RealizeNode(cursor);
  // Set runs the node hooks: the realized node gets the field's reference and the previous node is
  // released.
  Set(node);
  return 0;
}

KsDuplicatorList* KsSFNode::CollectNodes(KsDuplicatorList* list) {
  // An empty field adds nothing and returns the list as given.
  return node_ ? node_->CollectNodes(list) : list;
}

int KsSFNode::ApplyDuplicate(KsDuplicatorList* list) {
  if (node_ == nullptr) return 0;
  // Looks up the duplicator entry for node_; a missing entry or a missing copy is reported and
  // fails.
  KsNodeDuplicator* entry = KsApplyDuplicate(list, node_);
  if (entry == nullptr || entry->copy == nullptr) {
    KsDiagnose("KsSFNode::ApplyDuplicate()\n  Duplicate Failed.\n");
    return 1;
  }
  KsNode* copy = entry->copy;
  // Setting the copy moves the field's reference from the original to the copy through AfterSet.
  Set(copy);
  // Only the first application of an entry recurses into the copy, so a node shared by several
  // fields has its own fields fixed up once.
  if (entry->appliedCount == 1) return copy->ApplyDuplicate(list);
  return 0;
}

void KsSFNode::ReleaseNodes() {
  // node_ is cleared before Unref, so anything that runs while the node goes away finds this field
  // already empty.
  KsNode* node = node_;
  node_ = nullptr;
  KsNode::Unref(node);
}

// Records the node about to be replaced; AfterSet consumes it and clears previous_ again.
void KsSFNode::BeforeSet() { previous_ = node_; }

void KsSFNode::AfterSet() {
  // A node that holds the owner would put the owner under itself.
  if (node_ && KsDropHoldersOf(GetOwner(), GetMemberName(), &node_, 1) == 0) node_ = nullptr;
  // The new node is referenced before the previous one is handed to KsReleaseAfterRead, so setting
  // the same node again keeps it referenced throughout.
  KsNode* previous = previous_;
  previous_ = nullptr;
  KsNode::Ref(node_);
  KsReleaseAfterRead(previous);
}

int KsSFNode::ExecCopyTo(KsField* target) {
  // The target takes its own reference through its Set, and both fields then hold the node.
  static_cast<KsSFNode*>(target)->Set(node_);
  return 0;
}

int KsSFNode::Set(KsNode* node) {
  // Only the pointer is stored here; reference counts change in AfterSet.
  return RunSet(this, [&] { node_ = node; });
}
