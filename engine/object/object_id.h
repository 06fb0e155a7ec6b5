// The 64-bit instance id of an object. Ids are never reused, so an id of a
// freed object resolves to nothing.
#pragma once

#include <cstdint>
#include <functional>

namespace godot {

class ObjectID {
 public:
  constexpr ObjectID() = default;
  constexpr explicit ObjectID(uint64_t id) : id_(id) {}
  constexpr bool is_valid() const { return id_ != 0; }
  constexpr bool is_null() const { return id_ == 0; }
  constexpr operator uint64_t() const { return id_; }
  constexpr bool operator==(const ObjectID&) const = default;

 private:
  uint64_t id_ = 0;
};

}  // namespace godot

template <>
struct std::hash<godot::ObjectID> {
  std::size_t operator()(const godot::ObjectID& id) const noexcept {
    return std::hash<uint64_t>{}(static_cast<uint64_t>(id));
  }
};
