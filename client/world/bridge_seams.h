// What the world needs of the auth bridge, the game bridge and the clock
// synchronisation nodes, as interfaces those nodes implement: the world holds
// only engine handles to them ("AuthBridge", "GameBridge" and "ClockSync"
// under the root, found when the world is ready) and reaches these operations
// through the handles. A missing node makes the world skip the call; a game
// bridge node that does not implement its interface is an error, reported
// once, after which the world goes on as without a bridge.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "core/state/ids.h"
#include "protocol/auth_request.h"
#include "protocol/records.h"

namespace kest::client::world {

struct WorldRecord;

// The reports of the local player's doings to the zone server; each builds
// one zone message and sends it through the bridge.
class GameBridgeSenders {
 public:
  virtual void bridge_send_position(std::uint64_t player_id, std::string_view keys, std::string_view cloak,
                                    std::uint64_t timestamp, std::span<const protocol::DronePose> drones, float x,
                                    float y, float heading, float velocity) = 0;
  virtual void bridge_send_gun_fired(std::uint64_t player_id, std::string_view gun_type, const core::BaseId& fire_id,
                                     std::uint64_t timestamp, bool is_turret, float x, float y, float velocity,
                                     float rotation) = 0;
  virtual void bridge_send_missile_fired(std::uint64_t player_id, std::string_view missile_type,
                                         const core::BaseId& fire_id, std::uint64_t timestamp,
                                         std::optional<std::uint64_t> target, float x, float y, float velocity,
                                         float rotation) = 0;
  virtual void bridge_send_combat_pair(const core::BaseId& fire_id, const core::CombatId& target) = 0;
  virtual void bridge_send_special_activation(const core::CombatId& shooter, std::string_view special_type,
                                              const core::BaseId& fire_id, float x, float y, float velocity,
                                              float rotation) = 0;

 protected:
  ~GameBridgeSenders() = default;
};

// The account flow's requests to the auth server.
class AuthRequestSender {
 public:
  virtual void send(const protocol::AuthRequest& request) = 0;

 protected:
  ~AuthRequestSender() = default;
};

// The clock offset to the zone server and the round trip it was measured
// over, from the zone server's clock replies the world hands on.
class ZoneClock {
 public:
  virtual void add_sample(std::uint64_t client_time, std::int64_t server_time) = 0;
  virtual std::int64_t median_offset_ms() const = 0;
  virtual double mean_round_trip_ms() const = 0;

 protected:
  ~ZoneClock() = default;
};

// The bridge's senders; null without a bridge node. A bridge node that has no
// senders is reported as an error and its handle dropped, so the report
// comes once and later frames skip the calls quietly.
GameBridgeSenders* game_bridge(WorldRecord& world);
// The auth bridge's sender; null without an auth bridge node, or when the node
// there is of another kind.
AuthRequestSender* auth_bridge(const WorldRecord& world);
// The zone clock; null without a clock node, or when the node there is of
// another kind.
ZoneClock* zone_clock(const WorldRecord& world);

// The zone's time: the engine's milliseconds plus the clock offset (0 without
// a clock node), wrapping.
std::uint64_t zone_time_ms(const WorldRecord& world);

}  // namespace kest::client::world
