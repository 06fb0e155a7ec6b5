// Signals: connections between objects, synchronous emission, and the
// dropping of connections when either side is freed.
#include <algorithm>

#include "engine/object/class_db.h"
#include "engine/object/object_extras.h"

namespace godot {

namespace {

std::string callable_text(const Callable& callable) { return Variant(callable).stringify().str(); }

// Removes one matching entry, not all of them: two connections from the same signal to different
// methods of one target leave two equal pairs in its list, and the other one still stands for a
// live connection.
void forget_incoming(Object* target, ObjectID source, const StringName& signal) {
  // Also runs from destructors: no thread check here.
  if (target == nullptr) return;
  auto& incoming = internal::ObjectExtras::of(*target).incoming;
  const auto it = std::find(incoming.begin(), incoming.end(), std::make_pair(source, signal));
  if (it != incoming.end()) incoming.erase(it);
}

}  // namespace

bool Object::has_signal(const StringName& signal) const {
  internal::ensure_main_thread();
  const ClassInfo* info = _get_class_info();
  return info != nullptr && info->find_signal(signal) != nullptr;
}

Error Object::connect(const StringName& signal, const Callable& callable, uint32_t flags) {
  internal::ensure_main_thread();
  // Built only for a refusal: connecting is common, refusing is rare.
  const auto where = [&] { return "In Object of type '" + get_class().str() + "': "; };
  if (!has_signal(signal)) {
    ERR_PRINT(where() + "Attempt to connect nonexistent signal '" + signal.str() + "' to callable '" +
              callable_text(callable) + "'.");
    return ERR_INVALID_PARAMETER;
  }
  Object* target = callable.get_object();
  // The method only needs a name here. Whether the target has it is not checked, and a missing one
  // is reported as a failed call at emission.
  if (target == nullptr || callable.get_method().is_empty()) {
    ERR_PRINT(where() + "Attempt to connect signal '" + signal.str() + "' to an invalid callable.");
    return ERR_INVALID_PARAMETER;
  }
  if ((flags & CONNECT_DEFERRED) != 0) {
    ERR_PRINT(where() + "Deferred connections are not supported (signal '" + signal.str() + "').");
    return ERR_UNAVAILABLE;
  }
  // Indexing creates the signal's list, so it waits until the checks above have passed; a refused
  // name leaves no entry behind.
  auto& connections = extras().connections[signal];
  for (const internal::Connection& existing : connections) {
    // Flags play no part in the comparison, so connecting the same callable again with other flags
    // is refused too.
    if (existing.callable == callable) {
      ERR_PRINT(where() + "Signal '" + signal.str() + "' is already connected to given callable '" +
                callable_text(callable) + "' in that object.");
      return ERR_INVALID_PARAMETER;
    }
  }
  connections.push_back(internal::Connection{callable, flags});
  // Each connection is recorded on both sides. The target's entry is how its destructor finds this
  // source, so the two lists have to change together.
  target->extras().incoming.emplace_back(id_, signal);
  return OK;
}

void Object::disconnect(const StringName& signal, const Callable& callable) {
  internal::ensure_main_thread();
  if (extras_) {
    const auto entry = extras_->connections.find(signal);
    if (entry != extras_->connections.end()) {
      auto& connections = entry->second;
      const auto it = std::find_if(connections.begin(), connections.end(),
                                   [&](const internal::Connection& c) { return c.callable == callable; });
      if (it != connections.end()) {
        connections.erase(it);
        forget_incoming(internal::lookup_object(callable.get_object_id()), id_, signal);
        return;
      }
    }
  }
  ERR_PRINT("In Object of type '" + get_class().str() + "': Attempt to disconnect a nonexistent connection from '" +
            signal.str() + "' to callable '" + callable_text(callable) + "'.");
}

bool Object::is_connected(const StringName& signal, const Callable& callable) const {
  internal::ensure_main_thread();
  if (!extras_) return false;
  const auto entry = extras_->connections.find(signal);
  if (entry == extras_->connections.end()) return false;
  return std::any_of(entry->second.begin(), entry->second.end(),
                     [&](const internal::Connection& c) { return c.callable == callable; });
}

int64_t Object::get_connection_count(const StringName& signal) const {
  internal::ensure_main_thread();
  if (!extras_) return 0;
  const auto entry = extras_->connections.find(signal);
  return entry == extras_->connections.end() ? 0 : static_cast<int64_t>(entry->second.size());
}

void Object::set_block_signals(bool block) {
  internal::ensure_main_thread();
  extras().block_signals = block;
}

bool Object::is_blocking_signals() const {
  internal::ensure_main_thread();
  return extras_ && extras_->block_signals;
}

Error Object::emit_signal_with(const StringName& signal, std::span<const Variant* const> args) {
  internal::ensure_main_thread();
  // Blocking is tested before the name, so a blocked object gives this result for an unknown
  // signal too, without an error message.
  if (extras_ && extras_->block_signals) return ERR_UNAVAILABLE;
  const std::vector<internal::Connection>* live = nullptr;
  if (extras_) {
    const auto entry = extras_->connections.find(signal);
    // Disconnecting the last handler leaves an empty list in the map, which has to count as no
    // connection.
    if (entry != extras_->connections.end() && !entry->second.empty()) live = &entry->second;
  }
  if (live == nullptr) {
    // The name is looked up only when nobody listens: connect refuses unknown signals, so a list
    // with entries already shows that the signal was registered.
    if (!has_signal(signal)) {
      ERR_PRINT("Can't emit non-existing signal '" + signal.str() + "' of " + get_class().str() + ".");
      return ERR_UNAVAILABLE;
    }
    return OK;
  }
  // Handlers may connect, disconnect or free: deliver to the connections
  // present at emission, skipping those gone by their turn.
  const std::vector<internal::Connection> snapshot = *live;
  // Copied to a local because a handler may free this object, and id_ could not be read after
  // that.
  const ObjectID self = id_;
  for (const internal::Connection& connection : snapshot) {
    // Has to come before is_connected, which reads members of this object.
    if (ObjectDB::get_instance(self) == nullptr) break;
    if (!is_connected(signal, connection.callable)) continue;
    // Disconnected before the call, so a handler that emits the same signal again does not run a
    // second time.
    if ((connection.flags & CONNECT_ONE_SHOT) != 0) disconnect(signal, connection.callable);
    connection.callable.call_with(args);
  }
  // Handlers' results and failed calls do not reach the emitter, and an emission cut short because
  // this object was freed ends in OK as well.
  return OK;
}

void Object::_drop_connections() {
  if (!extras_) return;
  for (auto& [signal, connections] : extras_->connections) {
    for (const internal::Connection& connection : connections) {
      Object* target = internal::lookup_object(connection.callable.get_object_id());
      // A connection to itself needs no lookup in the incoming list, since that whole list is
      // emptied below.
      if (target != this) forget_incoming(target, id_, signal);
    }
  }
  extras_->connections.clear();
  // Sources connected to this object drop those connections.
  const auto incoming = std::move(extras_->incoming);
  extras_->incoming.clear();
  for (const auto& [source_id, signal] : incoming) {
    Object* source = internal::lookup_object(source_id);
    if (source == nullptr || source == this || !source->extras_) continue;
    auto entry = source->extras_->connections.find(signal);
    if (entry == source->extras_->connections.end()) continue;
    // Matches by target id, so the first entry for a source and signal removes all of that
    // signal's connections to this object, and further equal entries find nothing left. An
    // emission under way at the source walks its own copy of the list, so erasing here does not
    // disturb its loop.
    std::erase_if(entry->second, [&](const internal::Connection& c) { return c.callable.get_object_id() == id_; });
  }
}

}  // namespace godot
