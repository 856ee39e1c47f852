/*
 * Base behaviour shared by every field type: hooks that do nothing, reading and copying that only
 * report an error and fail, and the path by which a changed value reaches its owner. Init binds a
 * field to its owner node and member name. ValueChanged then clears the owner's cache, lets the
 * owner check the change, and sends the member's event out unless propagation was turned off.
 */
#include "scenegraph/core/fields/field.h"

#include <cstring>

#include "scenegraph/core/diagnostics/diagnostics.h"
#include "scenegraph/core/object/node.h"
#include "scenegraph/core/reading/word_tree.h"

KsField::KsField() = default;

KsField::~KsField() = default;

const char* KsField::GetClassName() const { return "KsField"; }

KsClassRecord* KsField::GetClassInfo() const { return KsObject::ClassRecord(); }

int KsField::Print(KsOutStream*, int) const { return 0; }

// Reached only by a field type with no reading of its own: it reports the word at the cursor and
// returns 1.
int KsField::Realize(KsPartition*, KsWordNode* cursor) {
  KsWordNode* word = KsCursorWord(cursor);
  KsDiagnose(
      "KsField::Realize is called.\n"
      "This function must not called.\n"
      "Owner class = %s\n"
      "String = %s\n",
      GetClassName(), (word && word->text) ? word->text : "");
  return 1;
}

KsDuplicatorList* KsField::CollectNodes(KsDuplicatorList* list) { return list; }

int KsField::ApplyDuplicate(KsDuplicatorList*) { return 0; }

void KsField::ReleaseNodes() {}

void KsField::BeforeSet() {}

void KsField::AfterSet() {}

int KsField::ExecCopyTo(KsField*) {
  KsDiagnose("KsField::ExecCopyTo() is called.\n  This must not be called.\n");
  return 1;
}

// Any nonzero flag sets noPropagate_, so ValueChanged stops before sending the event out.
void KsField::Init(KsNode* owner, int flag, const char* memberName) {
  owner_ = owner;
  memberName_ = memberName;
  noPropagate_ = (flag != 0) ? 1 : 0;
}

int KsField::ValueChanged() {
  if (owner_ != nullptr) {
    owner_->InvalidateCache();
    // A refusal by the owner is only warned of, at most kKsRepeatedMessageLimit times; the event
    // is still sent.
    if (owner_->OwnerMemberChanged(memberName_, this) != 0) {
      KsDiagnoseRepeated(
          kKsSayChangeRefused,
          "Warning   KsField::ValueChanged()\n  OwnerMemberChanged returned KS_ERR.\n");
    }
  }
  if (noPropagate_ != 0) return 0;
  if (owner_ != nullptr) return owner_->SendEventOut(memberName_, this);
  return 0;
}

// Types are matched by class name, so copying a KsSFFloat into a KsMFFloat fails with 1 and a
// repeated warning.
int KsField::CopyTo(KsField* target) {
  if (target != nullptr && std::strcmp(GetClassName(), target->GetClassName()) == 0)
    return ExecCopyTo(target);
  KsDiagnoseRepeated(kKsSayEventType,
                     "KsField::CopyTo()\n"
                     "  Attempted to copy between different types.\n"
                     "  Original : %s\n"
                     "  Target   : %s\n",
                     GetClassName(), target ? target->GetClassName() : "(null)");
  return 1;
}
