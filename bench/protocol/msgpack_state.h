#pragma once

// The game state in MessagePack through msgpack-cxx, as a peer for the
// snapshot benchmark: the same records, written and read by the same field
// lists, each record as an array of its fields, each tagged union as
// [index, value], enums as their index, maps and options as MessagePack's.
// Decoding is msgpack-cxx's own: unpack into its object tree, then convert.

#include <cstddef>
#include <cstdint>
#include <msgpack.hpp>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "protocol/state_fields.h"

namespace kest::protocol {

// Counts a record's fields.
struct MsgpackFieldCounter {
  std::uint32_t count = 0;
  template <class... T>
  void operator()(T&...) {
    count += sizeof...(T);
  }
};

template <class Stream>
struct MsgpackFieldPacker {
  msgpack::packer<Stream>& out;
  template <class... T>
  void operator()(T&... values) {
    (out.pack(values), ...);
  }
};

// Converts the elements of a record's array into its fields in turn.
struct MsgpackFieldConverter {
  const msgpack::object* next;
  template <class... T>
  void operator()(T&... values) {
    ((next++)->convert(values), ...);
  }
};

// The records this adaptor writes as arrays: every class with a field list,
// and the empty records, which have none.
template <class T>
concept MsgpackRecord =
    std::is_class_v<T> && !wire::VariantLike<T> &&
    (std::is_empty_v<T> || requires(MsgpackFieldCounter & counter, T& value) { fields(counter, value); });

template <class T>
std::uint32_t msgpack_field_count() {
  if constexpr (std::is_empty_v<T>) {
    return 0;
  } else {
    T sample{};
    MsgpackFieldCounter counter;
    fields(counter, sample);
    return counter.count;
  }
}

}  // namespace kest::protocol

namespace msgpack {
MSGPACK_API_VERSION_NAMESPACE(MSGPACK_DEFAULT_API_NS) {
  namespace adaptor {

  template <class T>
  struct pack<T, std::enable_if_t<kest::protocol::MsgpackRecord<T>>> {
    template <class Stream>
    packer<Stream>& operator()(packer<Stream>& out, const T& value) const {
      static const std::uint32_t count = kest::protocol::msgpack_field_count<T>();
      out.pack_array(count);
      if constexpr (!std::is_empty_v<T>) {
        kest::protocol::MsgpackFieldPacker<Stream> packer{out};
        fields(packer, const_cast<T&>(value));
      }
      return out;
    }
  };

  template <class T>
  struct convert<T, std::enable_if_t<kest::protocol::MsgpackRecord<T>>> {
    const msgpack::object& operator()(const msgpack::object& in, T& value) const {
      static const std::uint32_t count = kest::protocol::msgpack_field_count<T>();
      if (in.type != type::ARRAY || in.via.array.size != count) throw type_error();
      if constexpr (!std::is_empty_v<T>) {
        kest::protocol::MsgpackFieldConverter converter{in.via.array.ptr};
        fields(converter, value);
      }
      return in;
    }
  };

  template <class T>
  struct pack<T, std::enable_if_t<kest::protocol::wire::VariantLike<T>>> {
    template <class Stream>
    packer<Stream>& operator()(packer<Stream>& out, const T& value) const {
      const auto& tagged = static_cast<const kest::protocol::wire::variant_base_t<T>&>(value);
      out.pack_array(2);
      out.pack(static_cast<std::uint32_t>(tagged.index()));
      std::visit([&out](const auto& alternative) { out.pack(alternative); }, tagged);
      return out;
    }
  };

  template <class T>
  struct convert<T, std::enable_if_t<kest::protocol::wire::VariantLike<T>>> {
    const msgpack::object& operator()(const msgpack::object& in, T& value) const {
      using Tagged = kest::protocol::wire::variant_base_t<T>;
      if (in.type != type::ARRAY || in.via.array.size != 2) throw type_error();
      const auto index = in.via.array.ptr[0].as<std::uint32_t>();
      if (index >= std::variant_size_v<Tagged>) throw type_error();
      auto& tagged = static_cast<Tagged&>(value);
      auto read = [&](auto alternative) { in.via.array.ptr[1].convert(tagged.template emplace<alternative>()); };
      kest::protocol::wire::with_index<std::variant_size_v<Tagged>>(index, read);
      return in;
    }
  };

  template <class T>
  struct pack<T, std::enable_if_t<std::is_enum_v<T>>> {
    template <class Stream>
    packer<Stream>& operator()(packer<Stream>& out, const T& value) const {
      return out.pack(static_cast<std::uint32_t>(value));
    }
  };

  template <class T>
  struct convert<T, std::enable_if_t<std::is_enum_v<T>>> {
    const msgpack::object& operator()(const msgpack::object& in, T& value) const {
      const auto index = in.as<std::uint32_t>();
      if (index >= kest::protocol::enum_variant_count<T>) throw type_error();
      value = static_cast<T>(index);
      return in;
    }
  };

  }  // namespace adaptor
}  // MSGPACK_API_VERSION_NAMESPACE(MSGPACK_DEFAULT_API_NS)
}  // namespace msgpack
