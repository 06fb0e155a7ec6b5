/*
 * Edits a node's child array through the slot number kept in each child, so membership and removal
 * need no search. Removal leaves a null hole. Code that needs dense indices compacts first, even
 * from const readers.
 */
#include "engine/scene/child_list.h"

#include "engine/scene/node.h"

namespace godot {

bool ChildList::holds(const Node* child) const {
  // The bound comes first because the slot may belong to another list.
  return child->child_slot_ < slots_.size() && slots_[child->child_slot_] == child;
}

void ChildList::compact() const {
  if (holes_ == 0) return;
  std::size_t kept = 0;
  for (Node* child : slots_) {
    if (child == nullptr) continue;
    child->child_slot_ = kept;
    slots_[kept++] = child;
  }
  slots_.resize(kept);
  holes_ = 0;
}

Node* ChildList::at(std::size_t index) const {
  compact();
  return slots_[index];
}

std::size_t ChildList::index_of(const Node* child) const {
  if (!holds(child)) return size();
  compact();
  return child->child_slot_;
}

void ChildList::insert(std::size_t index, Node* child) {
  // With 5 slots and 2 holes, index 3 appends at slot 5 and keeps the holes.
  if (index == size()) {
    child->child_slot_ = slots_.size();
    slots_.push_back(child);
    return;
  }
  compact();
  slots_.insert(slots_.begin() + static_cast<std::ptrdiff_t>(index), child);
  for (std::size_t slot = index; slot < slots_.size(); ++slot) slots_[slot]->child_slot_ = slot;
}

bool ChildList::erase(const Node* child) {
  if (!holds(child)) return false;
  slots_[child->child_slot_] = nullptr;
  ++holes_;
  // back() and empty() read slots_ directly, so no hole may stay last.
  while (!slots_.empty() && slots_.back() == nullptr) {
    slots_.pop_back();
    --holes_;
  }
  if (holes_ * 2 > slots_.size()) compact();
  return true;
}

ChildSnapshot::ChildSnapshot(const ChildList& children) {
  if (children.size() > kInline) {
    heap_.resize(children.size());
    data_ = heap_.data();
  }
  for (Node* child : children) data_[size_++] = child;
}

}  // namespace godot
