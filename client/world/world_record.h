// Everything the client world holds: the zone's core state and definitions,
// the node registries, the account and hangar caches, the request queue, the
// reply mailbox and inboxes, and the flags of the account flow. A plain
// record; the engine class KestWorld wraps one and its bound methods call
// the plain functions of this folder on it.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/world/node_registry.h"
#include "client/world/station_spawner.h"
#include "client/world/world_requests.h"
#include "core/client.h"
#include "core/def/loadout.h"
#include "core/def/registry.h"
#include "core/state/game_state.h"
#include "core/state/sim_config.h"
#include "core/util/seeded_hash.h"
#include "protocol/records.h"

namespace kest::client::world {

inline constexpr std::size_t kHangarSlots = 4;
// The capital ship's slot; slots 0 to 2 hold the fighters.
inline constexpr std::size_t kCapitalSlot = 3;
// Special slots the number keys 1 to 9 trigger; the flight screen shows as
// many special rows.
inline constexpr std::size_t kSpecialKeySlots = 9;

// The four hangar slots as nine parallel lists of exactly four entries.
struct HangarLists {
  template <class T>
  using PerSlot = std::array<T, kHangarSlots>;

  PerSlot<std::optional<std::string>> ship_defs;  // none: empty slot
  PerSlot<std::vector<core::SlotData>> cargo;
  PerSlot<std::vector<std::string>> guns;
  PerSlot<std::string> shields;  // "" when none
  PerSlot<std::string> capacitors;
  PerSlot<std::string> generators;
  PerSlot<std::vector<std::string>> turrets;
  PerSlot<std::vector<core::SlotData>> missile_banks;
  PerSlot<std::vector<std::string>> specials;
};

// How the stored account was chosen, which decides what a sign-up answered
// "name taken" leads to.
enum class AccountOrigin : std::uint8_t {
  Configured,  // given by the settings: the account may exist, so log in to it
  Generated,   // a generated guest name: sign up again under a new one
  Typed,       // typed into the menu's sign-up form: the sign-up failed
};

// (station PackedEntityId, trade good id): ordered so that one station's
// prices can be replaced as one range.
using TradePriceKey = std::pair<std::uint64_t, std::string>;

struct WorldRecord {
  // The tick's settings, lent to it by reference: render delay 200 ms, map
  // size 5000, respawn delay 5 s, and the tick's worker count (1: the
  // calling thread). The world never changes the delays.
  core::SimConfig sim_config;

  core::GameState game_state;
  // The ships of players docked by the zone server's report, kept for the
  // report of their undock, which brings them back into the zone's ships.
  core::SeededMap<std::uint64_t, core::Ship> docked_ships;
  // The state the next snapshot is decoded over: the one the last snapshot
  // replaced, whose strings and vectors keep their room, swapped in when the
  // decode succeeds.
  core::GameState snapshot_spare;
  core::DefRegistry defs;
  core::ClientState client_state;
  ShipNodeRegistry ship_nodes;
  ProjectileNodeRegistry projectile_nodes;
  GodotStationSpawner station_nodes;
  NodeRegistry<std::uint64_t> cargo_nodes;
  NodeRegistry<std::string> meteor_nodes;
  NodeRegistry<std::string> squad_base_nodes;
  NodeHandle objects_parent;
  std::vector<NodeHandle> zone_object_nodes;                // under objects_parent, freed with the zone
  core::SeededMap<std::uint64_t, NodeHandle> debris_nodes;  // children of the world node
  NodeHandle auth_bridge;
  NodeHandle game_bridge;
  NodeHandle clock_sync;
  std::optional<float> aim_angle;
  std::int64_t pending_target = -1;

  // Account and zone entry.
  std::string username;
  std::string password;
  std::string zone_token;
  std::string game_host = "127.0.0.1";
  std::int64_t game_port = 2200;
  std::uint64_t zone_id = 200;
  std::optional<std::vector<protocol::ZoneEntry>> zone_list;
  AccountOrigin account_origin = AccountOrigin::Configured;
  // Sign-ups under a new generated name since the last one that went out
  // from the settings or the menu; bounded, so a server that answers every
  // name as taken is not asked forever.
  std::uint32_t generated_name_retries = 0;

  // Inboxes, error slots, the request queue and the reply mailbox.
  std::vector<ChatLine> chat_lines;
  std::vector<std::string> server_texts;
  std::vector<SystemNotice> notices;
  std::optional<std::string> last_connection_error;
  std::vector<WorldRequest> requests;
  PendingReply pending_reply;
  std::optional<std::string> last_server_error;

  // Account caches.
  std::optional<core::ShipLoadout> server_loadout;
  HangarLists hangar;
  core::SeededStringMap<std::vector<std::string>> module_inventory;
  std::map<TradePriceKey, std::int64_t> trade_prices;
  std::int64_t funds = 0;
  std::uint8_t selected_slot = 0;

  std::int64_t local_team = 1;
  std::int64_t docked_station = -1;
  float respawn_timer = -1.0f;
  bool respawning = false;

  // Flags of the account flow and the connections.
  bool scripted_auth = false;
  bool auto_zone_join = false;
  bool auth_lost_notice = false;
  bool login_ok_notice = false;
  bool auth_connected = false;
  bool game_connected = false;
  bool show_server_pos = false;
  std::array<bool, kSpecialKeySlots> special_key_latches{};
};

}  // namespace kest::client::world
