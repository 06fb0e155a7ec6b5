// The world's reports of the local player's doings: each builds one zone
// message from values the simulation has already typed and sends it.
#include <string>
#include <vector>

#include "client/net/game_bridge.h"

namespace kest::client::net {

namespace msg = protocol::client_msg;
using core::CombatId;

void KestGameBridge::bridge_send_position(std::uint64_t player_id, std::string_view keys, std::string_view cloak,
                                          std::uint64_t timestamp, std::span<const protocol::DronePose> drones, float x,
                                          float y, float heading, float velocity) {
  send(msg::Position{player_id, x, y, heading, velocity, std::string(keys), std::string(cloak), timestamp, 0.0f, 0.0f,
                     0, std::vector<protocol::DronePose>(drones.begin(), drones.end())});
}

void KestGameBridge::bridge_send_gun_fired(std::uint64_t player_id, std::string_view gun_type,
                                           const core::BaseId& fire_id, std::uint64_t timestamp, bool is_turret,
                                           float x, float y, float velocity, float rotation) {
  send(msg::GunFired{player_id, x, y, velocity, rotation, std::string(gun_type), fire_id, timestamp, is_turret});
}

void KestGameBridge::bridge_send_missile_fired(std::uint64_t player_id, std::string_view missile_type,
                                               const core::BaseId& fire_id, std::uint64_t timestamp,
                                               std::optional<std::uint64_t> target, float x, float y, float velocity,
                                               float rotation) {
  send(msg::MissileFired{player_id, x, y, velocity, rotation, std::string(missile_type), fire_id, timestamp, target});
}

// The target passes through the (type, id) form in which scripts give combat
// ids, so a station keeps only the 18 owner-id bits a packed id holds.
void KestGameBridge::bridge_send_combat_pair(const core::BaseId& fire_id, const CombatId& target) {
  send(msg::ProjectileHit{fire_id, CombatId::from_type_and_id(target.type_code(), target.packed_id())});
}

// The shooter passes through its packed script form: kind in bits 0-1, id above.
void KestGameBridge::bridge_send_special_activation(const CombatId& shooter, std::string_view special_type,
                                                    const core::BaseId& fire_id, float x, float y, float velocity,
                                                    float rotation) {
  const CombatId rebuilt = CombatId::from_packed(shooter.type_code() | (shooter.packed_id() << 2));
  send(msg::SpecialActivation{rebuilt, std::string(special_type), fire_id, x, y, velocity, rotation});
}

}  // namespace kest::client::net
