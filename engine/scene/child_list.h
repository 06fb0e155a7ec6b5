// A node's children in order. Each child knows its slot, and a removed child
// leaves a hole that a later compaction closes, so that a frame's many
// removals from a long list (the deferred-free flush) take linear time, not
// quadratic. Holes are never at the end, and never more than the children.
#pragma once

#include <array>
#include <cstddef>
#include <iterator>
#include <vector>

namespace godot {

class Node;

class ChildList {
 public:
  // Walks the children in order, past the holes.
  class Iterator {
   public:
    Iterator(Node* const* at, Node* const* end) : at_(at), end_(end) { skip_holes(); }
    Node* operator*() const { return *at_; }
    Iterator& operator++() {
      ++at_;
      skip_holes();
      return *this;
    }
    bool operator==(const Iterator& other) const { return at_ == other.at_; }

   private:
    void skip_holes() {
      while (at_ != end_ && *at_ == nullptr) ++at_;
    }
    Node* const* at_;
    Node* const* end_;
  };

  Iterator begin() const { return Iterator(slots_.data(), slots_.data() + slots_.size()); }
  Iterator end() const { return Iterator(slots_.data() + slots_.size(), slots_.data() + slots_.size()); }
  bool empty() const { return slots_.empty(); }
  std::size_t size() const { return slots_.size() - holes_; }
  Node* back() const { return slots_.back(); }

  // The child at `index` among the children.
  Node* at(std::size_t index) const;
  // The position of `child` among the children; size() when it is not one.
  std::size_t index_of(const Node* child) const;
  // Puts `child` at `index` (at most size()).
  void insert(std::size_t index, Node* child);
  // Takes `child` out; false when it is not one of the children.
  bool erase(const Node* child);

 private:
  void compact() const;
  bool holds(const Node* child) const;

  mutable std::vector<Node*> slots_;
  mutable std::size_t holes_ = 0;
};

// The children at one moment, in order, for a walk whose callbacks may change
// the list; a few children are copied without an allocation.
class ChildSnapshot {
 public:
  explicit ChildSnapshot(const ChildList& children);
  ChildSnapshot(const ChildSnapshot&) = delete;
  ChildSnapshot& operator=(const ChildSnapshot&) = delete;

  Node* const* begin() const { return data_; }
  Node* const* end() const { return data_ + size_; }
  std::reverse_iterator<Node* const*> rbegin() const { return std::reverse_iterator<Node* const*>(end()); }
  std::reverse_iterator<Node* const*> rend() const { return std::reverse_iterator<Node* const*>(begin()); }

 private:
  static constexpr std::size_t kInline = 8;
  std::array<Node*, kInline> inline_{};
  std::vector<Node*> heap_;
  Node** data_ = inline_.data();
  std::size_t size_ = 0;
};

}  // namespace godot
