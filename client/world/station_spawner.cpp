/*
 * Turns station events into changes on the station visuals, found by packed id. Destruction and
 * capture form a cycle: the first sets a destroyed flag and shows the ruin, the second clears the
 * flag and restores the intact look. That flag is what keeps either switch from being repeated.
 */
#include "client/world/station_spawner.h"

#include <string>

#include "client/entities/station_visual.h"
#include "engine/core/error_macros.h"
#include "engine/core/utility_functions.h"

namespace kest::client::world {

namespace {
// Makes the node re-apply its relationship colour on its next process step.
constexpr std::uint32_t kTintOnNextStep = 9;
}  // namespace

KestStationVisual* GodotStationSpawner::station_node(std::uint64_t id) const { return get<KestStationVisual>(id); }

void GodotStationSpawner::on_captured(core::PackedEntityId id, std::uint64_t new_team) {
  KestStationVisual* node = station_node(id);
  if (node == nullptr) return;
  // Read once at the start, because the flag is cleared further down and both the log and the
  // restore depend on its earlier value.
  const bool was_destroyed = node->get_is_destroyed();
  godot::print(godot::String("[station_spawner] on_captured id=" + std::to_string(id) + " new_team=" +
                             std::to_string(new_team) + " was_destroyed=" + (was_destroyed ? "true" : "false")));
  node->set_team(static_cast<std::int64_t>(new_team));
  node->set_structure_hp(node->get_max_structure());
  // The intact look is restored only for a ruined station; one captured while standing just gets
  // its new team and full structure.
  if (was_destroyed) {
    node->set_is_destroyed(false);
    node->restore_intact_visual();
  }
  node->set_tint_counter(kTintOnNextStep);
}

void GodotStationSpawner::on_hit(core::PackedEntityId id) {
  if (KestStationVisual* node = station_node(id)) node->set_shield_flash_timer(0.3f);
}

void GodotStationSpawner::on_destroyed(core::PackedEntityId id) {
  KestStationVisual* node = station_node(id);
  if (node == nullptr) {
    WARN_PRINT("[station_spawner] on_destroyed id=" + std::to_string(id) + " — node not found!");
    return;
  }
  // A repeated event stops here, so the explosion plays once. A capture clears the flag, after
  // which the station can be destroyed again.
  if (node->get_is_destroyed()) return;
  godot::print(godot::String("[station_spawner] on_destroyed id=" + std::to_string(id) +
                             " — playing explosion, swapping to ruined"));
  // Spawned first, while the station still has its intact visual and values.
  node->spawn_explosion();
  node->set_team(core::kNoTeam);
  node->set_structure_hp(0.0f);
  node->set_shield_hp(0.0f);
  node->set_is_destroyed(true);
  node->swap_to_ruined_visual();
}

void GodotStationSpawner::on_turret_fired(core::PackedEntityId id, double heading) {
  if (KestStationVisual* node = station_node(id)) node->on_turret_fired(static_cast<float>(heading));
}

void GodotStationSpawner::on_kill_on_sight_changed(core::PackedEntityId id,
                                                   const std::vector<std::uint64_t>& player_ids) {
  KestStationVisual* node = station_node(id);
  if (node == nullptr) return;
  // The engine array holds signed 64-bit values, so the unsigned ids are converted into a new
  // list, which is then moved into it.
  std::vector<std::int64_t> ids(player_ids.begin(), player_ids.end());
  node->update_kill_on_sight(godot::PackedInt64Array(std::move(ids)));
}

}  // namespace kest::client::world
