#pragma once

// A message variant that this client never builds: it keeps its place in the
// numbering and its field layout (a peer decodes it by the same definition),
// but its fields have no names here, only their types in wire order. `Index`
// is the variant's own index, which keeps two variants of the same layout
// distinct types.

#include <cstddef>
#include <tuple>

namespace kest::protocol {

template <std::size_t Index, class... Fields>
struct UnnamedVariant {
  std::tuple<Fields...> values;

  bool operator==(const UnnamedVariant&) const = default;

  template <class Io>
  friend void fields(Io& io, UnnamedVariant& v) {
    io(v.values);
  }
};

// A variant without fields: its index alone.
template <std::size_t Index>
struct UnnamedVariant<Index> {
  bool operator==(const UnnamedVariant&) const = default;
};

}  // namespace kest::protocol
