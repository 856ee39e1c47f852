// DEF labels of one partition, newest first. Labels do not reference
// their nodes: the partition and the fields own the references.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "scenegraph/core/object/node.h"
#include "scenegraph/core/object/object.h"

// One label: name (cut at 255 characters) and node (not referenced). The
// labels naming one node are linked through themselves, from the node, so
// that a node that dies finds exactly its own labels.
class KsDef : public KsObject {
 public:
  KsDef(const char* name, KsNode* node);
  ~KsDef() override;
  KsDef(const KsDef&) = delete;
  KsDef& operator=(const KsDef&) = delete;
  const char* GetClassName() const override;
  KsClassRecord* GetClassInfo() const override;

  const char* GetName() const { return name_; }
  KsNode* GetNode() const { return node_; }
  // The label names nothing from then on.
  void Forget();

 private:
  char name_[KS_NAME_SIZE];
  KsNode* node_;
  // The other labels of the same node, in any table.
  KsDef* prevOfNode_ = nullptr;
  KsDef* nextOfNode_ = nullptr;
  friend class KsLabelTable;
};

class KsLabelTable : public KsObject {
 public:
  KsLabelTable();
  ~KsLabelTable() override;
  KsLabelTable(const KsLabelTable&) = delete;
  KsLabelTable& operator=(const KsLabelTable&) = delete;

  const char* GetClassName() const override;
  KsClassRecord* GetClassInfo() const override;

  // 1 only when memory runs out.
  int Add(const char* name, KsNode* node);
  // The latest definition of the name, or null.
  KsNode* Find(const char* name) const;
  int GetCount() const { return static_cast<int>(entries_.size()); }
  // Entry i counted from the newest: copies out its name (KS_NAME_SIZE
  // characters) and node; 1 when i is out of range.
  int Get(int i, char* name, KsNode** node) const;
  void Clear();

  // Called as a labelled node is destroyed: every label that names it, in
  // any table, names nothing from then on. Costs the labels of that node,
  // whatever the number of tables alive.
  static void ForgetNode(KsNode* node);
  // Labels visited by ForgetNode since the last reset, process-wide: what
  // freeing labelled nodes costs.
  static long long GetForgetWork();
  static void ResetForgetWork();

 private:
  // Stored oldest first; index i of the interface counts from the back.
  std::vector<KsDef*> entries_;
  // Latest entry per name, so that look-ups stay constant time.
  std::unordered_map<std::string, KsDef*> latest_;
};
