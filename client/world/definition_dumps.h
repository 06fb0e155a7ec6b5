// Flat, sorted text dumps of the definitions for screens and scripts, the
// display-name lookup across module kinds, ship mount points, and the small
// list builders the chat log and docked screens use.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/def/defs.h"
#include "core/def/registry.h"

namespace kest::client::world {

// One record per definition, sorted by id in byte order.
std::vector<std::string> gun_defs_dump(const core::DefRegistry& defs);
std::vector<std::string> shield_defs_dump(const core::DefRegistry& defs);
std::vector<std::string> capacitor_defs_dump(const core::DefRegistry& defs);
std::vector<std::string> generator_defs_dump(const core::DefRegistry& defs);
std::vector<std::string> missile_defs_dump(const core::DefRegistry& defs);
std::vector<std::string> special_defs_dump(const core::DefRegistry& defs);  // purchasable ones only
std::vector<std::string> trade_good_defs_dump(const core::DefRegistry& defs);

// The display name of a gun, shield, capacitor, generator, missile or special
// id; any other id comes back unchanged.
std::string def_name(const core::DefRegistry& defs, std::string_view def_id);

struct ShipHardpoints {
  std::vector<core::MountPoint> guns;
  std::vector<core::MountPoint> turrets;
};
std::optional<ShipHardpoints> ship_hardpoints(const core::DefRegistry& defs, std::string_view ship_def_id);

// A chat input line split at single spaces into at most three pieces; the
// third is the rest of the line.
std::vector<std::string> split_chat_command(std::string_view line);
// The pieces of a text split at every tab.
std::vector<std::string> split_tab_fields(std::string_view text);

}  // namespace kest::client::world
