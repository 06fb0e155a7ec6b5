// What the flight screen shows of the world, as plain values: the texts and
// colours of the weapons panel's missile and special rows and mount dots,
// where the dots sit in the mount area, the current player's figures and the
// online player list's entries. The screen writes them into its nodes; tests
// reach them without a scene tree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "client/world/definition_dumps.h"
#include "client/world/weapon_queries.h"
#include "client/world/world_record.h"
#include "engine/variant/color.h"
#include "engine/variant/vector2.h"

namespace kest::client::ui {

inline constexpr float kRespawnDelay = 3.0f;
inline constexpr float kSlowRefreshPeriod = 0.5f;
inline constexpr std::size_t kMissileRows = 4;
// One row per special slot the number keys reach, so every row shown can be
// triggered from the keyboard.
inline constexpr std::size_t kSpecialRows = world::kSpecialKeySlots;
// A special's maximum with every bit set: the special has no count.
inline constexpr std::uint32_t kUncountedSpecial = 4294967295u;

inline const godot::Color kNoWeaponColor{0.1f, 0.1f, 0.1f, 1.0f};
inline const godot::Color kReadyColor{0.0f, 1.0f, 0.0f, 1.0f};
inline const godot::Color kMissileCoolingColor{1.0f, 1.0f, 0.0f, 1.0f};
inline const godot::Color kSpecialCoolingColor{1.0f, 0.5f, 0.0f, 1.0f};
inline const godot::Color kEmptyBankColor{0.5f, 0.5f, 0.5f, 1.0f};

struct RowView {
  std::string text;
  godot::Color color;
  bool operator==(const RowView&) const = default;
};

// "{name} {qty}/{max} {state}": EMPTY, RDY or the whole seconds left ("1s").
RowView missile_row(const world::MissileBankState& bank);
// " [{slot + 1}] {name}{ qty/max} {state}": READY or the whole seconds left.
RowView special_row(std::size_t slot, const world::SpecialSlotState& special);
// A dot's colour: ready, cooling down, or no weapon in that mount.
godot::Color mount_dot_color(const std::vector<world::GunReadiness>& guns, std::size_t mount);

inline const godot::Vector2 kGunDotSize{5.0f, 5.0f};
inline const godot::Vector2 kTurretDotSize{6.0f, 6.0f};

// The top-left corner of each dot in an area of `area` size: the mounts
// scaled to fit 10 units inside the area's smaller half, y pointing up.
struct MountDotPositions {
  std::vector<godot::Vector2> guns;
  std::vector<godot::Vector2> turrets;
};
MountDotPositions mount_dot_positions(godot::Vector2 area, const world::ShipHardpoints& mounts);

// The current player panel's five figures; team -1, score and bounty 0 while
// the local player has no registry entry.
struct PlayerFigures {
  std::string name;
  std::int64_t funds = 0;
  std::int64_t team = -1;
  std::int64_t score = 0;
  std::int64_t bounty = 0;
  bool operator==(const PlayerFigures&) const = default;
};
PlayerFigures current_player_figures(const world::WorldRecord& world);

// The registry entries the online list shows, in the registry's order;
// players without a name or whose name holds a "[" are left out.
std::vector<const core::PlayerEntry*> online_players(const world::WorldRecord& world);

// The bars' four maxima for a ship definition: the shield of its best
// loadout, its structure, that loadout's capacitor and its top speed; all 0
// for a definition the registry does not know.
world::ShipDefStats bar_maxima(const world::WorldRecord& world, const std::string& ship_def_id);

}  // namespace kest::client::ui
