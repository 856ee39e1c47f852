/*
 * Keeps the DEF labels of one table as owned KsDef objects in the order they were added, plus a
 * map from each name to its newest label. Each KsDef also links itself into a doubly linked list
 * that starts at its node, so a dying node can find its labels in every table through ForgetNode
 * without searching them. A forgotten label stays in its table but names no node, and deleting a
 * label (through Clear or the destructor) unlinks it the same way.
 */
#include "scenegraph/core/partition/label_table.h"

#include <cstring>
#include <new>

#include "scenegraph/core/name_text.h"
#include "scenegraph/core/reading/read_allowance.h"

namespace {
const char kDefName[] = "KsDef";
const char kLabelTableName[] = "KsLabelTable";
KsClassRecord* g_defRecord = nullptr;
KsClassRecord* g_labelTableRecord = nullptr;

// One counter for the whole process, shared by all tables and cleared only by ResetForgetWork.
long long& ForgetWork() {
  static long long work = 0;
  return work;
}
}  // namespace

// The new label becomes the head of its node's list; with a null node it stays unlinked, and
// Forget then does nothing.
KsDef::KsDef(const char* name, KsNode* node) : node_(node) {
  KsClassManager::Ensure(&g_defRecord, kDefName, KsObject::ClassRecord());
  KsCopyName(name_, name);
  if (!node_) return;
  nextOfNode_ = node_->GetFirstLabel();
  if (nextOfNode_) nextOfNode_->prevOfNode_ = this;
  node_->SetFirstLabel(this);
}
KsDef::~KsDef() { Forget(); }
const char* KsDef::GetClassName() const { return kDefName; }
KsClassRecord* KsDef::GetClassInfo() const { return g_defRecord; }

// Unlinks in constant time, and when the label is the head it moves the node's first label on to
// the next one. Nulling node_ makes a later call, such as the one in the destructor after
// ForgetNode, a no-op.
void KsDef::Forget() {
  if (!node_) return;
  if (prevOfNode_)
    prevOfNode_->nextOfNode_ = nextOfNode_;
  else
    node_->SetFirstLabel(nextOfNode_);
  if (nextOfNode_) nextOfNode_->prevOfNode_ = prevOfNode_;
  prevOfNode_ = nextOfNode_ = nullptr;
  node_ = nullptr;
}

KsLabelTable::KsLabelTable() {
  KsClassManager::Ensure(&g_labelTableRecord, kLabelTableName, KsObject::ClassRecord());
}
KsLabelTable::~KsLabelTable() { Clear(); }
const char* KsLabelTable::GetClassName() const { return kLabelTableName; }
KsClassRecord* KsLabelTable::GetClassInfo() const { return g_labelTableRecord; }

// A repeated name keeps both entries: latest_ points at the newer one, so Find returns it, while
// Get still lists both.
int KsLabelTable::Add(const char* name, KsNode* node) {
  KsDef* def = new (std::nothrow) KsDef(name, node);
  if (!def) return 1;
  entries_.push_back(def);
  latest_[def->GetName()] = def;
  return 0;
}

KsNode* KsLabelTable::Find(const char* name) const {
  if (!name) return nullptr;
  char key[KS_NAME_SIZE];
  // The key is cut the same way stored names are, so a longer name matches its truncated label.
  KsCopyName(key, name);
  auto it = latest_.find(key);
  // A label whose node was forgotten gives null here.
  return it == latest_.end() ? nullptr : it->second->GetNode();
}

int KsLabelTable::Get(int i, char* name, KsNode** node) const {
  if (i < 0 || i >= GetCount()) return 1;
  // With 3 entries, i = 0 reads entries_[2], the newest.
  const KsDef* def = entries_[entries_.size() - 1 - static_cast<size_t>(i)];
  if (name) KsCopyName(name, def->GetName());
  if (node) *node = def->GetNode();
  return 0;
}

void KsLabelTable::Clear() {
  // Emptied with their room, as a new table is. Each label leaves its
  // node's list as it goes.
  decltype(latest_)().swap(latest_);
  for (KsDef* def : entries_) delete def;
  decltype(entries_)().swap(entries_);
}

void KsLabelTable::ForgetNode(KsNode* node) {
  if (!node) return;
  // Each Forget removes the current head, so the loop ends once the node has no labels, counting
  // each label once.
  while (KsDef* def = node->GetFirstLabel()) {
    ++ForgetWork();
    KsCountWalked(1);
    def->Forget();
  }
}

long long KsLabelTable::GetForgetWork() { return ForgetWork(); }
void KsLabelTable::ResetForgetWork() { ForgetWork() = 0; }
