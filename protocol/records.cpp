/*
 * Maps an error reason or a zone object kind to its name by indexing a static table, so the
 * entries must follow declaration order.
 */
#include "protocol/records.h"

#include <array>

namespace kest::protocol {

std::string_view error_reason_name(ErrorReason reason) {
  static constexpr std::array<std::string_view, enum_variant_count<ErrorReason>> names = {
      "TooManyUsers",      "Kicked",         "Shutdown",     "NameInUse",          "Banned",
      "InsufficientFunds", "InvalidSlot",    "SlotOccupied", "CannotSellLastShip", "HangarFull",
      "CargoFull",         "NotEnoughCargo",
  };
  const auto index = static_cast<std::size_t>(reason);
  // A value past the last reason, such as 12 cast to the enum, gives an empty view instead of an
  // out-of-range read.
  return index < names.size() ? names[index] : std::string_view{};
}

std::string_view zone_object_kind_name(const ZoneObjectKind& kind) {
  static constexpr std::array<std::string_view, std::variant_size_v<ZoneObjectKind>> names = {
      "Starbase", "Planet", "TeamBase", "Asteroid", "NavPoint",
  };
  return names[kind.index()];
}

}  // namespace kest::protocol
