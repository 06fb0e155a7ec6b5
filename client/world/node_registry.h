// The world's record of one kind of entity node: the container under which
// new nodes are added and the nodes by entity key. Nodes are held by handles
// the engine can check, so a node freed elsewhere reads as absent, and a node
// replaced under its key is queued for deletion rather than orphaned.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/instance_handle.h"
#include "client/world/dense_map.h"
#include "engine/scene/node.h"

namespace kest::client::world {

using NodeHandle = InstanceHandle<godot::Node>;

template <class Key>
struct NodeRegistry {
  NodeHandle parent;  // empty until the world is ready

  std::size_t size() const { return nodes_.size(); }
  bool empty() const { return nodes_.empty(); }

  // The live node under `key`, of class T; null when absent, freed or of
  // another class.
  template <class T = godot::Node>
  T* get(const Key& key) const {
    const Entry* entry = nodes_.find(key);
    if (entry == nullptr) return nullptr;
    if constexpr (std::is_same_v<T, godot::Node>) {
      return entry->handle.get_or_null();
    } else {
      return godot::Object::cast_to<T>(entry->handle.get_or_null());
    }
  }

  // The live node under `key` (null when absent or freed). With `mark` the
  // entry is also kept by the next keep_marked(mark).
  godot::Node* fetch(const Key& key, std::optional<std::uint32_t> mark = std::nullopt) {
    Entry* entry = nodes_.find(key);
    if (entry == nullptr) return nullptr;
    if (mark) entry->mark = *mark;
    return entry->handle.get_or_null();
  }

  // A mark no entry carries yet, for one fetch walk and the keep_marked after
  // it.
  std::uint32_t new_mark() {
    if (++last_mark_ == 0) ++last_mark_;  // 0 is the mark of entries never fetched with one
    return last_mark_;
  }

  // Adds `node` under the container (when there is one) and enters it under
  // `key`; a different node held under the key is queued for deletion.
  void put(const Key& key, godot::Node* node) {
    NodeHandle& slot = nodes_[key].handle;
    godot::Node* previous = slot.get_or_null();
    if (previous != nullptr && previous != node) previous->queue_free();
    slot = NodeHandle(node);
  }

  // Adds `node` as a child of the container, when there is one.
  void place(godot::Node* node) const {
    if (godot::Node* container = parent.get_or_null(); container != nullptr) container->add_child(node);
  }

  // Takes the entry out; the node when it is still alive.
  godot::Node* take(const Key& key) {
    const std::optional<Entry> entry = nodes_.take(key);
    return entry ? entry->handle.get_or_null() : nullptr;
  }

  // Takes the entry out and queues its node for deletion.
  void free(const Key& key) {
    if (godot::Node* node = take(key); node != nullptr) node->queue_free();
  }

  // Every key, in map order: walk this copy when the walk changes the map.
  std::vector<Key> keys() const {
    std::vector<Key> result;
    result.reserve(nodes_.size());
    for (const auto& entry : nodes_) result.push_back(entry.key);
    return result;
  }

  // Drops the entries whose node freed itself.
  void drop_freed() {
    nodes_.erase_if([](const auto& entry) { return entry.value.handle.get_or_null() == nullptr; });
  }

  // Queues every node for deletion and empties the map.
  void free_all() {
    for (const auto& entry : nodes_) {
      if (godot::Node* node = entry.value.handle.get_or_null(); node != nullptr) node->queue_free();
    }
    nodes_.clear();
  }

  // The live nodes of class T, in map order: walk this copy, not the map, when
  // the walk calls into nodes that may call back into the world.
  template <class T = godot::Node>
  std::vector<T*> live_nodes() const {
    std::vector<T*> result;
    result.reserve(nodes_.size());
    for (const auto& entry : nodes_) {
      if (T* node = godot::Object::cast_to<T>(entry.value.handle.get_or_null()); node != nullptr)
        result.push_back(node);
    }
    return result;
  }

  // Takes out every entry for which `remove(key, node)` is true; `node` is
  // null when the entry's node is gone. The caller frees what it takes.
  template <class Predicate>
  void erase_if(Predicate remove) {
    nodes_.erase_if([&remove](const auto& entry) { return remove(entry.key, entry.value.handle.get_or_null()); });
  }

  // Takes out every entry that the fetch walk with `mark` did not reach,
  // queueing its node for deletion.
  void keep_marked(std::uint32_t mark) {
    erase_if_unmarked(mark, [](godot::Node* node) { node->queue_free(); });
  }

  // Takes out every entry that the fetch walk with `mark` did not reach,
  // handing its live node to `ended`.
  template <class Ended>
  void erase_if_unmarked(std::uint32_t mark, Ended ended) {
    nodes_.erase_if([mark, &ended](const auto& entry) {
      if (entry.value.mark == mark) return false;
      if (godot::Node* node = entry.value.handle.get_or_null(); node != nullptr) ended(node);
      return true;
    });
  }

 private:
  struct Entry {
    NodeHandle handle;
    std::uint32_t mark = 0;
  };

  DenseMap<Key, Entry> nodes_;
  std::uint32_t last_mark_ = 0;
};

// The projectile registry also keeps the nodes of gun shots that ended,
// hidden under the container, for the next shot of the same gun: a shot then
// costs no scene instance, and the tree's structure stays as it was.
struct ProjectileNodeRegistry : NodeRegistry<std::uint64_t> {
  struct IdleShots {
    std::string gun_def_id;
    std::vector<NodeHandle> nodes;
  };
  std::vector<IdleShots> idle_shots;
  std::size_t idle_count = 0;
};

// The ship registry also carries the debug server-position flag that new ship
// nodes take over.
struct ShipNodeRegistry : NodeRegistry<std::uint64_t> {
  bool show_server_pos = false;
};

}  // namespace kest::client::world
