// PROTO declarations: the statement, its interface list and IS bindings.
#include <cstring>
#include <new>

#include "scenegraph/core/diagnostics/diagnostics.h"
#include "scenegraph/core/fields/field.h"
#include "scenegraph/core/fields/field_factory.h"
#include "scenegraph/core/partition/partition.h"
#include "scenegraph/core/protos/proto_interface.h"
#include "scenegraph/core/reading/read_errors.h"
#include "scenegraph/core/reading/word_convert.h"
#include "scenegraph/core/reading/word_reading.h"
#include "scenegraph/core/reading/word_tree.h"

namespace {
// Records a read error for the line and prints the message under RealizeProto's name, which every
// malformed PROTO statement reports.
void ReportIllegal(int line) {
  KsNoteReadError(line);
  KsDiagnose("KsPartition::RealizeProto()\n  Illegal PROTO definition.\n  Line number = %d\n",
             line);
}
}  // namespace

// Makes the interface on first use and keeps it. It can return null when allocation fails, so
// callers check the result before using it.
KsProtoInterface* KsPartition::GetInterface() {
  if (!interface_) interface_ = new (std::nothrow) KsProtoInterface();
  return interface_;
}

// Clears the member before deleting, so interface_ never points at the object while it is being
// destroyed.
void KsPartition::ReleaseInterface() {
  KsProtoInterface* in = interface_;
  interface_ = nullptr;
  delete in;
}

// With no interface there are no declarations to search. Otherwise the name is looked up in the
// partition whose declarations this one shares, or in this one's own interface.
KsPartition* KsPartition::FindProto(const char* name) const {
  if (!interface_) return nullptr;
  // A copy uses the declarations of the partition it was copied from.
  if (interface_->sharedProtos && interface_->sharedProtos != this)
    return interface_->sharedProtos->FindProto(name);
  return interface_->FindProto(name);
}

// Reads entries as triples of kind, type and name, from the [] group's children or from a flat
// word list. It always returns 0: a bad entry is reported and skipped, and the rest are still
// read.
int KsPartition::RealizeMemberTable(KsWordNode* list) {
  if (!list) return 0;
  KsWordNode inner;
  KsWordNode* cursor = list;
  // When handed the bracket group itself, the outer cursor steps past the group and the entries
  // are read from its children.
  if (KsIsGroupWord(KsCursorWord(list), "[]")) {
    inner = KsMakeCursor(KsCursorWord(list)->child);
    KsCursorAdvance(list);
    cursor = &inner;
  }
  while (KsCursorWord(cursor)) {
    KsWordNode* first = KsCursorWord(cursor);
    const int line = first->text.Line();
    if (!KsCursorHasWords(cursor, 3)) {
      KsDiagnose(
          "KsPartition::RealizeMemberTable()\n"
          "  Error in defining parameter table.\n"
          "  Line number = %d\n",
          line);
      // Fewer than three words: none of them makes an entry.
      while (KsCursorWord(cursor)) KsCursorAdvance(cursor);
      break;
    }
    const char* kind = KsWordTextOf(first);
    const char* type = KsWordTextOf(first->next);
    const char* name = KsWordTextOf(first->next->next);
    KsCursorAdvance(cursor);
    KsCursorAdvance(cursor);
    KsCursorAdvance(cursor);

    // A negative index means the kind is none of the member-kind keywords; its three words are
    // already consumed.
    const int k = KsKeywordIndex(kind, KsMemberKindKeywords());
    if (k < 0) {
      KsDiagnose(
          "KsPartition::RealizeMemberTable()\n"
          "  Unknown Type Specifier %s\n"
          "  Line number = %d\n",
          kind, line);
      continue;
    }
    KsProtoInterface* in = GetInterface();
    KsFieldTable* entry = new (std::nothrow) KsFieldTable(type, name);
    if (!in || !entry) {
      delete entry;
      KsDiagnose("KsPartition::RealizeMemberTable()\n  Out of memory.\n");
      continue;
    }
    // Events carry no value, so no field is made and no value words are read for them.
    if (k == KS_KIND_EVENT_IN || k == KS_KIND_EVENT_OUT) {
      in->AddEntry(k, entry);
      continue;
    }
    KsField* value = KsCreateField(type);
    if (!value) {
      KsDiagnose(
          "KsPartition::RealizeMemberTable()\n"
          "  Unknown Field = %s\n"
          "  Line number = %d\n",
          type, line);
      delete entry;
      continue;
    }
    // The field reports a value it cannot read and keeps its default.
    value->Realize(this, cursor);
    entry->defaultValue = value;
    // Only a plain field is marked as sending no events; an exposedField gets 0.
    entry->noEvents = k == KS_KIND_FIELD ? 1 : 0;
    in->AddEntry(k, entry);
  }
  return 0;
}

// PROTO name [ interface ] { body }
KsNode* KsPartition::RealizeProto(KsWordNode* cursor) {
  KsWordNode* keyword = KsCursorWord(cursor);
  if (!keyword) return nullptr;
  KsWordNode* name = keyword->next;
  KsWordNode* list = name ? name->next : nullptr;
  KsWordNode* body = list ? list->next : nullptr;
  // A valid statement is four words: the keyword, a name that is not a group, a [] group and a {}
  // group.
  if (!name || KsIsAnyGroup(name) || !KsIsGroupWord(list, "[]") || !KsIsGroupWord(body, "{}")) {
    ReportIllegal(keyword->text.Line());
    // Only what can belong to the declaration goes, so that the next
    // statement is still read.
    KsCursorAdvance(cursor);
    if (KsCursorWord(cursor) && !KsIsAnyGroup(KsCursorWord(cursor))) KsCursorAdvance(cursor);
    if (KsIsGroupWord(KsCursorWord(cursor), "[]")) KsCursorAdvance(cursor);
    if (KsIsGroupWord(KsCursorWord(cursor), "{}")) KsCursorAdvance(cursor);
    return nullptr;
  }
  // On success all four words of the statement are consumed.
  for (int i = 0; i < 4; ++i) KsCursorAdvance(cursor);

  KsPartition* proto = new (std::nothrow) KsPartition();
  if (!proto) {
    KsDiagnose("KsPartition::RealizeNode()\n  Out of memory.\n");
    return nullptr;
  }
  proto->SetProtoName(KsWordTextOf(name));
  // The interface list, then the body: RealizeNodeList stops after the
  // brace group.
  KsWordNode groups = KsMakeCursor(list);
  proto->RealizeNodeList(&groups);
  // The declaration partition is kept in protos_ and indexed in the interface so that FindProto
  // can reach it. No node is returned, since a declaration places nothing in the scene.
  protos_.push_back(proto);
  if (KsProtoInterface* in = GetInterface()) in->IndexProto(proto);
  return nullptr;
}

// Binds a declared interface member to a member of a body node and returns 0 or the router's
// result. A null name counts as empty, and an undeclared name or a null node is reported and gives
// 1.
int KsPartition::IsLookUp(KsNode* inner, const char* innerMember, const char* interfaceName) {
  if (!interfaceName) interfaceName = "";
  if (!innerMember) innerMember = "";
  KsProtoInterface* in = interface_;
  if (in && inner) {
    // FindKind gives a negative kind when interfaceName is not declared in this interface.
    const int kind = in->FindKind(interfaceName);
    if (kind >= 0) {
      KsIsTable* is = new (std::nothrow) KsIsTable(interfaceName, inner, innerMember);
      if (!is) {
        KsDiagnose("KsPartition::IsLookUp()\n  Out of memory.\n");
        return 1;
      }
      in->AddBinding(kind, is);
      // Values reach fields through OwnerMemberChanged; events travel
      // on routes from and to no node.
      if (kind == KS_KIND_EVENT_IN)
        return router_.AddRoute(nullptr, is->exportedName, inner, is->innerMember);
      if (kind == KS_KIND_EVENT_OUT)
        return router_.AddRoute(inner, is->innerMember, nullptr, interfaceName);
      return 0;
    }
  }
  KsDiagnose(
      "KsPartition::IsLookUp()\n"
      "  'IS' target not found.\n"
      "  Target Name  = %s\n"
      "  Export Name  = %s\n"
      "  Owner Type   = %s\n",
      innerMember, interfaceName, inner ? inner->GetClassName() : "");
  return 1;
}
