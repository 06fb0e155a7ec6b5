#pragma once

// The name of a type as the compiler spells it, and its last component
// ("kest::protocol::server_msg::Position" gives "Position"), for test tables
// and readable test names. A message variant without field names is named
// "Variant" and its index, the way the message tables name it.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "protocol/encoding/wire_traits.h"
#include "protocol/unnamed_variant.h"

namespace kest::protocol {

template <class T>
constexpr std::string_view full_type_name() {
  constexpr std::string_view pretty = __PRETTY_FUNCTION__;
  constexpr std::string_view marker = "T = ";
  constexpr std::size_t start = pretty.find(marker) + marker.size();
  constexpr std::size_t end = pretty.find_first_of(";]", start);
  return pretty.substr(start, end - start);
}

template <class T>
struct ShortTypeName {
  static std::string get() {
    const std::string_view full = full_type_name<T>();
    // The last "::" outside template arguments.
    std::size_t depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < full.size(); ++i) {
      if (full[i] == '<') ++depth;
      if (full[i] == '>') --depth;
      if (depth == 0 && full.compare(i, 2, "::") == 0) start = i + 2;
    }
    return std::string(full.substr(start));
  }
};

template <std::size_t Index, class... Fields>
struct ShortTypeName<UnnamedVariant<Index, Fields...>> {
  static std::string get() { return "Variant" + std::to_string(Index); }
};

template <class T>
std::string short_type_name() {
  return ShortTypeName<T>::get();
}

// The names of the alternatives of a tagged union, in index order.
template <class T>
std::vector<std::string> alternative_names() {
  using Tagged = wire::variant_base_t<T>;
  return []<std::size_t... I>(std::index_sequence<I...>) {
    return std::vector<std::string>{short_type_name<std::variant_alternative_t<I, Tagged>>()...};
  }
  (std::make_index_sequence<std::variant_size_v<Tagged>>{});
}

}  // namespace kest::protocol
