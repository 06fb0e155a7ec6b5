// The world's record of one kind of entity node: the container under which
// new nodes are added and the nodes by entity key. Nodes are held by handles
// the engine can check, so a node freed elsewhere reads as absent, and a node
// replaced under its key is queued for deletion rather than orphaned.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "client/world/dense_map.h"
#include "engine/object/object_handle.h"
#include "engine/scene/node.h"

namespace kest::client::world {

using NodeHandle = godot::ObjectHandle<godot::Node>;

template <class Key>
struct NodeRegistry {
  NodeHandle parent;  // empty until the world is ready

  std::size_t size() const { return nodes_.size(); }
  bool empty() const { return nodes_.empty(); }

  // The live node under `key`, of class T; null when absent, freed or of
  // another class.
  template <class T = godot::Node>
  T* get(const Key& key) const {
    const NodeHandle* handle = nodes_.find(key);
    if (handle == nullptr) return nullptr;
    if constexpr (std::is_same_v<T, godot::Node>) {
      return handle->get_or_null();
    } else {
      return godot::Object::cast_to<T>(handle->get_or_null());
    }
  }

  // Starts loading the node under `key` into the cache. A walk that prefetches
  // every node before it writes them waits for their memory once, not once
  // per node.
  void prefetch(const Key& key) const {
    if (const NodeHandle* handle = nodes_.find(key)) __builtin_prefetch(handle->get_or_null());
  }

  // Adds `node` under the container (when there is one) and enters it under
  // `key`; a different node held under the key is queued for deletion.
  void put(const Key& key, godot::Node* node) {
    NodeHandle& slot = nodes_[key];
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
    const std::optional<NodeHandle> handle = nodes_.take(key);
    return handle ? handle->get_or_null() : nullptr;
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
    nodes_.erase_if([](const auto& entry) { return entry.value.get_or_null() == nullptr; });
  }

  // Queues every node for deletion and empties the map.
  void free_all() {
    for (const auto& entry : nodes_) {
      if (godot::Node* node = entry.value.get_or_null(); node != nullptr) node->queue_free();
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
      if (T* node = godot::Object::cast_to<T>(entry.value.get_or_null()); node != nullptr) result.push_back(node);
    }
    return result;
  }

  // Takes out every entry for which `remove(key, node)` is true; `node` is
  // null when the entry's node is gone. The caller frees what it takes.
  template <class Predicate>
  void erase_if(Predicate remove) {
    nodes_.erase_if([&remove](const auto& entry) { return remove(entry.key, entry.value.get_or_null()); });
  }

 private:
  DenseMap<Key, NodeHandle> nodes_;
};

// The ship registry also carries the debug server-position flag that new ship
// nodes take over.
struct ShipNodeRegistry : NodeRegistry<std::uint64_t> {
  bool show_server_pos = false;
};

}  // namespace kest::client::world
