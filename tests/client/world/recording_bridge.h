// Stand-ins for the "AuthBridge", "GameBridge" and "ClockSync" autoloads: the
// bridges keep every request and report the world sends (the game bridge as
// the zone message each stands for); the clock keeps the samples handed to it
// and answers a chosen offset and round trip.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "client/world/bridge_seams.h"
#include "engine/scene/node.h"
#include "protocol/client_msg.h"

namespace kest::client::testing {

// Being a node and a GameBridgeSenders at once lets it take the autoload's place. Each override
// builds the matching client message from its arguments and appends it to one list, so the order
// across message types is kept too.
class KestRecordingBridge : public godot::Node, public world::GameBridgeSenders {
  GDCLASS(KestRecordingBridge, godot::Node)

 public:
  // The strings and drone poses arrive as views, so they are copied into the message, which
  // outlives the call. The fields this call has no argument for are filled with zeros.
  void bridge_send_position(std::uint64_t player_id, std::string_view keys, std::string_view cloak,
                            std::uint64_t timestamp, std::span<const protocol::DronePose> drones, float x, float y,
                            float heading, float velocity) override {
    sent.push_back(protocol::client_msg::Position{player_id, x, y, heading, velocity, std::string(keys),
                                                  std::string(cloak), timestamp, 0.0f, 0.0f, 0,
                                                  std::vector<protocol::DronePose>(drones.begin(), drones.end())});
  }
  // The arguments come in a different order from the message fields, so check both when either
  // changes.
  void bridge_send_gun_fired(std::uint64_t player_id, std::string_view gun_type, const core::BaseId& fire_id,
                             std::uint64_t timestamp, bool is_turret, float x, float y, float velocity,
                             float rotation) override {
    sent.push_back(protocol::client_msg::GunFired{player_id, x, y, velocity, rotation, std::string(gun_type), fire_id,
                                                  timestamp, is_turret});
  }
  void bridge_send_missile_fired(std::uint64_t player_id, std::string_view missile_type, const core::BaseId& fire_id,
                                 std::uint64_t timestamp, std::optional<std::uint64_t> target, float x, float y,
                                 float velocity, float rotation) override {
    // An empty target is stored as empty, so a test can tell an unguided missile from a guided
    // one.
    sent.push_back(protocol::client_msg::MissileFired{player_id, x, y, velocity, rotation, std::string(missile_type),
                                                      fire_id, timestamp, target});
  }
  // The pair is stored as a ProjectileHit, which is the type to ask sent_of for.
  void bridge_send_combat_pair(const core::BaseId& fire_id, const core::CombatId& target) override {
    sent.push_back(protocol::client_msg::ProjectileHit{fire_id, target});
  }
  void bridge_send_special_activation(const core::CombatId& shooter, std::string_view special_type,
                                      const core::BaseId& fire_id, float x, float y, float velocity,
                                      float rotation) override {
    sent.push_back(
        protocol::client_msg::SpecialActivation{shooter, std::string(special_type), fire_id, x, y, velocity, rotation});
  }

  // Picks out the messages of one type and returns copies in the order they were sent. The result
  // is empty if there were none, so check its size before reading an element.
  template <class Message>
  std::vector<Message> sent_of() const {
    std::vector<Message> found;
    for (const protocol::ClientMsg& message : sent) {
      if (const auto* typed = std::get_if<Message>(&message)) found.push_back(*typed);
    }
    return found;
  }

  // Nothing here clears the list; it holds what was sent since the node was made.
  std::vector<protocol::ClientMsg> sent;

 protected:
  static void _bind_methods() {}
};

// Keeps the auth requests unchanged, since they already arrive as complete messages.
class KestRecordingAuthBridge : public godot::Node, public world::AuthRequestSender {
  GDCLASS(KestRecordingAuthBridge, godot::Node)

 public:
  void send(const protocol::AuthRequest& request) override { sent.push_back(request); }

  std::vector<protocol::AuthRequest> sent;

 protected:
  static void _bind_methods() {}
};

// Samples are stored but never used in the answers, so a test has full control of the clock by
// setting the two public values.
class KestFixedClock : public godot::Node, public world::ZoneClock {
  GDCLASS(KestFixedClock, godot::Node)

 public:
  void add_sample(std::uint64_t client_time, std::int64_t server_time) override {
    samples.emplace_back(client_time, server_time);
  }
  std::int64_t median_offset_ms() const override { return offset_ms; }
  double mean_round_trip_ms() const override { return round_trip_ms; }

  // Both values start at 0, which means no offset and no lead. A round trip of 200 ms gives shots
  // a lead of 0.1 s.
  std::int64_t offset_ms = 0;
  double round_trip_ms = 0.0;
  // Client time comes first in each pair, then server time.
  std::vector<std::pair<std::uint64_t, std::int64_t>> samples;

 protected:
  static void _bind_methods() {}
};

}  // namespace kest::client::testing
