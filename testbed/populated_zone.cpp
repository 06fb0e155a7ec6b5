#include "testbed/populated_zone.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/def/loadout.h"
#include "testbed/definitions.h"

namespace kest::testbed {
namespace {

namespace sm = protocol::server_msg;

constexpr float station_x = 2500.0f;
constexpr float station_y = 2500.0f;
constexpr float radians_per_beat = 0.02f;
constexpr float shot_speed = 600.0f;
constexpr float shield_per_hit = 250.0f;
constexpr float structure_per_hit = 150.0f;

struct Pilot {
  std::uint64_t id;
  const char* name;
  const char* ship_def_id;
  std::uint8_t team;
  float radius;  // of its circle around the station
  float phase;   // where on it the ship starts, radians
};

constexpr Pilot pilots[] = {
    {9001, "Patrol Alpha", "human_frigate", 1, 450.0f, 0.0f},
    {9002, "Patrol Beta", "human_scout", 1, 600.0f, 1.6f},
    {9003, "Raider Kell", "feral_raider", 2, 750.0f, 3.1f},
    {9004, "Raider Voss", "feral_marauder", 2, 900.0f, 4.7f},
};

struct Pose {
  float x, y, heading, speed;
};

// Ship `index` at beat `beat`: counter-clockwise on its circle, heading along it.
Pose pose_at(std::size_t index, std::uint64_t beat) {
  const Pilot& pilot = pilots[index];
  const float angle = pilot.phase + radians_per_beat * static_cast<float>(beat);
  const float speed = pilot.radius * radians_per_beat * 1000.0f / static_cast<float>(zone_beat_interval.count());
  return {station_x + pilot.radius * std::cos(angle), station_y + pilot.radius * std::sin(angle),
          angle + std::numbers::pi_v<float> / 2.0f, speed};
}

const core::Ship* ship_with_id(const core::GameState& state, std::uint64_t id) {
  const auto found = std::find_if(state.ships.begin(), state.ships.end(), [&](const auto& s) { return s.id == id; });
  return found != state.ships.end() ? &*found : nullptr;
}

}  // namespace

ZoneContents populated_zone_contents(std::uint64_t zone_id) {
  ZoneContents contents;
  const core::BaseId station_id{core::BaseOwner::Zone{zone_id}, 1};
  const core::SquadBaseDef& starbase = definitions().get_squad_base("starbase");
  core::Station station;
  station.id = station_id;
  station.squad_base_id = starbase.id;
  station.shield_id = starbase.shield_id;
  station.name = "Kest Station";
  station.team = 1;
  station.x = station_x;
  station.y = station_y;
  station.structure = starbase.max_structure;
  contents.state.stations.push_back(station);
  contents.objects.push_back(protocol::ZoneObject{.id = station_id,
                                                  .name = station.name,
                                                  .kind = protocol::zone_object_kind::Starbase{},
                                                  .x = station_x,
                                                  .y = station_y,
                                                  .level = 1,
                                                  .team = station.team});
  for (std::size_t i = 0; i < std::size(pilots); ++i) {
    const Pilot& pilot = pilots[i];
    const Pose pose = pose_at(i, 0);
    auto ship = core::Ship::from_loadout(pilot.id, core::ShipOrigin::Ai, pilot.name, pilot.team,
                                         core::ShipLoadout::best_for_ship(definitions(), pilot.ship_def_id),
                                         definitions(), pose.x, pose.y);
    ship.heading = pose.heading;
    ship.speed = pose.speed;
    contents.state.ships.push_back(std::move(ship));
  }
  return contents;
}

std::vector<protocol::ServerMsg> populated_zone_beat(const ZoneContents& contents, std::uint64_t beat,
                                                     std::uint64_t server_time_ms) {
  std::vector<protocol::ServerMsg> messages;
  for (std::size_t i = 0; i < std::size(pilots); ++i) {
    const Pose pose = pose_at(i, beat);
    messages.push_back(sm::Position{.player_id = pilots[i].id,
                                    .x = pose.x,
                                    .y = pose.y,
                                    .heading = pose.heading,
                                    .velocity = pose.speed,
                                    .keys = "U",
                                    .cloak = "",
                                    .timestamp = server_time_ms,
                                    .drones = {}});
  }
  const std::uint64_t shot = beat / 5;
  if (beat % 5 > 1) return messages;
  // Shots alternate between the teams: a patrol at a raider, then back.
  const std::size_t shooter = shot % 2 == 0 ? (shot / 2) % 2 : 2 + (shot / 2) % 2;
  const std::size_t target = shooter < 2 ? 2 + shooter : shooter - 2;
  const core::CombatId shooter_id = core::CombatId::Ai{pilots[shooter].id};
  const core::BaseId fire_id{core::BaseOwner::Player{pilots[shooter].id}, static_cast<std::uint32_t>(shot + 1)};
  if (beat % 5 == 0) {
    const Pose from = pose_at(shooter, beat);
    const Pose to = pose_at(target, beat);
    messages.push_back(sm::GunFired{shooter_id, from.x, from.y, shot_speed, std::atan2(to.y - from.y, to.x - from.x),
                                    "laser", fire_id, server_time_ms, false});
    return messages;
  }
  // Each ship is the target of every fourth shot: its shield goes first, then its structure (never below 1).
  const core::Ship* hit_ship = ship_with_id(contents.state, pilots[target].id);
  if (hit_ship == nullptr) return messages;  // contents without the ships: no hit to report
  const float hits = static_cast<float>(shot / 4 + 1);
  const float shield_left = std::max(0.0f, hit_ship->shield - shield_per_hit * hits);
  const float hits_on_structure = std::max(0.0f, hits - std::ceil(hit_ship->shield / shield_per_hit));
  const float structure_left = std::max(1.0f, hit_ship->structure - structure_per_hit * hits_on_structure);
  messages.push_back(sm::GunHit{
      shooter_id, fire_id,
      protocol::HitInfo{core::CombatId::Ai{pilots[target].id}, shield_left > 0.0f, shield_left, structure_left}});
  return messages;
}

}  // namespace kest::testbed
