/*
 * Turns world state into texts, colours and positions without touching a node or changing the
 * world. The row functions first choose a state word with its colour and then put the name and
 * count in front of it. The player functions read the registry and cope with a local player who is
 * not in it yet.
 */
#include "client/ui/ui_controller/undocked_hud.h"

#include <algorithm>
#include <cmath>

#include "client/hud/hud_text.h"
#include "core/util/exact_math.h"

namespace kest::client::ui {

namespace {

constexpr float kMountMargin = 10.0f;

// Seconds left rounded up to whole seconds, as "{}s".
std::string seconds_left(float remaining) {
  // Rounding up keeps a running cooldown from reading "0s": 0.2 gives "1s" and 2.0 gives "2s".
  return hud::integer_text(core::saturating_cast<std::int64_t>(std::ceil(remaining))) + "s";
}

std::string count_text(std::uint32_t quantity, std::uint32_t maximum) {
  return std::to_string(quantity) + "/" + std::to_string(maximum);
}

}  // namespace

RowView missile_row(const world::MissileBankState& bank) {
  // Ammo is tested first, so an empty bank reads EMPTY even when it is ready. With 2 of 4 left and
  // 0.4 s to wait, the row is the name followed by "2/4 1s".
  RowView state = bank.ammo == 0 ? RowView{"EMPTY", kEmptyBankColor}
                  : bank.ready   ? RowView{"RDY", kReadyColor}
                                 : RowView{seconds_left(bank.cooldown_remaining), kMissileCoolingColor};
  state.text = bank.name + " " + count_text(bank.ammo, bank.max_quantity) + " " + state.text;
  return state;
}

RowView special_row(std::size_t slot, const world::SpecialSlotState& special) {
  RowView state = special.ready ? RowView{"READY", kReadyColor}
                                : RowView{seconds_left(special.cooldown_remaining), kSpecialCoolingColor};
  const std::string count =
      special.max_charges == kUncountedSpecial ? std::string() : " " + count_text(special.charges, special.max_charges);
  state.text = " [" + std::to_string(slot + 1) + "] " + special.name + count + " " + state.text;
  return state;
}

godot::Color mount_dot_color(const std::vector<world::GunReadiness>& guns, std::size_t mount) {
  // Covers both a mount beyond the end of the list and a listed one without a weapon name.
  if (mount >= guns.size() || guns[mount].name.empty()) return kNoWeaponColor;
  return guns[mount].ready ? kReadyColor : kMissileCoolingColor;
}

MountDotPositions mount_dot_positions(godot::Vector2 area, const world::ShipHardpoints& mounts) {
  // Starting at 1 avoids a division by zero when there are no mounts or all sit at the origin.
  float reach = 1.0f;
  for (const auto* list : {&mounts.guns, &mounts.turrets}) {
    for (const core::MountPoint& mount : *list) reach = std::max({reach, std::abs(mount.x), std::abs(mount.y)});
  }
  const float cx = area.x * 0.5f;
  const float cy = area.y * 0.5f;
  // With a 120 by 100 area and a reach of 20, the scale is (50 - 10) / 20 = 2. A gun at (20, 5) is
  // then centred on (100, 40), and its 5-unit dot gets the corner (97.5, 37.5).
  const float scale = (std::min(area.x, area.y) * 0.5f - kMountMargin) / reach;
  const auto place = [&](const std::vector<core::MountPoint>& list, godot::Vector2 dot) {
    std::vector<godot::Vector2> corners;
    corners.reserve(list.size());
    for (const core::MountPoint& mount : list) {
      corners.emplace_back(cx + scale * mount.x - dot.x * 0.5f, cy - scale * mount.y - dot.y * 0.5f);
    }
    return corners;
  };
  return MountDotPositions{place(mounts.guns, kGunDotSize), place(mounts.turrets, kTurretDotSize)};
}

PlayerFigures current_player_figures(const world::WorldRecord& world) {
  PlayerFigures figures{world.username, world.funds};
  const auto local_id = world.client_state.local_player_id;
  if (const core::PlayerEntry* entry = local_id ? world.game_state.player_by_id(*local_id) : nullptr) {
    figures.team = entry->team;
    figures.score = entry->score;
    figures.bounty = entry->bounty;
  }
  return figures;
}

std::vector<const core::PlayerEntry*> online_players(const world::WorldRecord& world) {
  // The pointers lead into the world's own registry, so they must not be kept beyond a change to
  // it.
  std::vector<const core::PlayerEntry*> players;
  for (const auto& [id, entry] : world.game_state.players) {
    if (entry.name.empty() || entry.name.find('[') != std::string::npos) continue;
    players.push_back(&entry);
  }
  return players;
}

world::ShipDefStats bar_maxima(const world::WorldRecord& world, const std::string& ship_def_id) {
  if (world.defs.find_ship(ship_def_id) == nullptr) return {};
  return world::ship_def_stats(world, ship_def_id);
}

}  // namespace kest::client::ui
