/*
 * Runs the engine node that owns one WorldRecord and turns engine and network calls into calls on
 * plain functions over it. Almost every method does its work in a lambda given to exclusive, for
 * changes, or shared, for reads, so the record is held for the whole lambda and given back when it
 * returns or throws. The constructor makes the record, _ready fills in its containers and
 * autoloads, and _physics_process steps it on each physics tick. Account steps work out a request
 * under the hold and send it afterwards. The destructor frees nodes that never got a parent.
 */
#include "client/world/kest_world.h"

#include "client/autoload.h"
#include "client/engine_bytes.h"
#include "client/world/account_flow.h"
#include "client/world/bridge_seams.h"
#include "client/world/docking.h"
#include "client/world/engine_values.h"
#include "client/world/frame_step.h"
#include "client/world/neutral_read.h"
#include "client/world/player_registry.h"
#include "client/world/requests.h"
#include "client/world/ship_nodes.h"
#include "client/world/ship_queries.h"
#include "client/world/zone_reset.h"
#include "engine/scene/node_2d.h"

namespace kest::client {

// No class description text; method documentation is in kest_world_documentation.cpp.

using world::WorldRecord;

namespace {

// The tree owns the container once add_child has run, so the returned pointer is only borrowed and
// the caller must not delete it.
godot::Node2D* make_container(godot::Node& world, const char* name, int z_index) {
  auto* container = memnew(godot::Node2D);
  container->set_name(name);
  container->set_z_index(z_index);
  world.add_child(container);
  return container;
}

// Nodes made while there was no container are in no tree: the world frees them.
template <class Registry>
void free_orphans(const Registry& registry) {
  // A node with a parent is freed along with that parent, so deleting it here as well would free
  // it twice.
  for (godot::Node* node : registry.live_nodes()) {
    if (node->get_parent() == nullptr) memdelete(node);
  }
}

}  // namespace

// The record exists before the node enters the tree, so methods can be called ahead of _ready. The
// container and autoload pointers in it are filled in by _ready.
KestWorld::KestWorld() : record_(std::make_unique<WorldRecord>()) {}

// A registry that makes nodes must be listed here, or the nodes it made without a container would
// leak.
KestWorld::~KestWorld() {
  free_orphans(record_->ship_nodes);
  free_orphans(record_->projectile_nodes);
  free_orphans(record_->station_nodes);
  free_orphans(record_->cargo_nodes);
  free_orphans(record_->meteor_nodes);
  free_orphans(record_->squad_base_nodes);
}

void KestWorld::_ready() {
  exclusive("_ready", [this](WorldRecord& world) {
    // A higher z_index draws on top, so projectiles at 20 cover ships at 10, and ships cover the
    // objects at -10.
    world.ship_nodes.parent = make_container(*this, "Ships", 10);
    world.projectile_nodes.parent = make_container(*this, "Projectiles", 20);
    // Stations, cargo, meteors and squad bases share this one container and so one draw layer;
    // objects_parent points to the same node.
    godot::Node2D* objects = make_container(*this, "Objects", -10);
    world.station_nodes.parent = objects;
    world.cargo_nodes.parent = objects;
    world.meteor_nodes.parent = objects;
    world.squad_base_nodes.parent = objects;
    world.objects_parent = objects;
    // The results are kept in the record, so later calls need not search the tree for these
    // autoloads again.
    world.auth_bridge = autoload(*this, "AuthBridge");
    world.game_bridge = autoload(*this, "GameBridge");
    world.clock_sync = autoload(*this, "ClockSync");
  });
}

void KestWorld::_physics_process(double delta) {
  // The whole step runs under one exclusive hold, so a callback raised in the middle of it cannot
  // read half-stepped state through the bound methods.
  exclusive("_physics_process", [&](WorldRecord& world) { world::physics_process(world, *this, delta); });
}

// The account flow.

template <class Step>
void KestWorld::account_step(const char* method, Step&& step) {
  // Set inside the lambda but used after it, and still null if the call was refused.
  world::AuthRequestSender* bridge = nullptr;
  // A step may return a plain AuthRequest or an optional one; both end up as an optional here. A
  // refused call gives an empty optional, so nothing is sent.
  const std::optional<protocol::AuthRequest> request = exclusive(method, [&](WorldRecord& world) {
    bridge = world::auth_bridge(world);
    return std::optional<protocol::AuthRequest>(step(world));
  });
  // Sending waits for exclusive to return because a bridge that calls back into the world during
  // send would be refused while the record is held. With a null bridge nothing is sent, while the
  // changes the step made to the record stay.
  if (request && bridge != nullptr) bridge->send(*request);
}

void KestWorld::request_signup() {
  account_step("request_signup", [](WorldRecord& world) { return world::request_signup(world); });
}

void KestWorld::request_login() {
  // This step only reads the record, yet it takes the exclusive hold because account_step has no
  // shared form.
  account_step("request_login", [](const WorldRecord& world) { return world::request_login(world); });
}

void KestWorld::on_name_taken() {
  account_step("on_name_taken", [](WorldRecord& world) { return world::on_name_taken(world); });
}

void KestWorld::on_login_ok(const protocol::PlayerAccount& account) {
  account_step("on_login_ok", [&](WorldRecord& world) { return world::on_login_ok(world, account); });
}

void KestWorld::on_zone_token(std::string token, uint64_t zone_id) {
  // The token is a by-value parameter captured by reference, so it can be moved on without a copy.
  // No request follows from this step, so it does not go through account_step.
  exclusive("on_zone_token", [&](WorldRecord& world) { world::on_zone_token(world, std::move(token), zone_id); });
}

void KestWorld::forward_clock_reply(uint64_t client_time, int64_t server_time) {
  // Only the pointer is fetched under the hold; the sample is added after it ends. A refused call
  // answers a null pointer, so one check covers both a refusal and a missing clock.
  world::ZoneClock* clock =
      shared("forward_clock_reply", [](const WorldRecord& world) { return world::zone_clock(world); });
  if (clock != nullptr) clock->add_sample(client_time, server_time);
}

// Zone, session and diagnostics.

void KestWorld::clear() {
  exclusive("clear", [](WorldRecord& world) { world::clear_zone(world); });
}

void KestWorld::apply_snapshot(const godot::PackedByteArray& world_data) {
  exclusive("apply_snapshot", [&](WorldRecord& world) { world::apply_snapshot(world, *this, bytes_of(world_data)); });
}

void KestWorld::set_map_size(float size) {
  exclusive("set_map_size", [size](WorldRecord& world) { world::set_map_size(world, size); });
}

float KestWorld::map_size() const {
  return shared("map_size", [](const WorldRecord& world) { return world.sim_config.map_size; });
}

void KestWorld::set_auth_credentials(const godot::String& username, const godot::String& password, int64_t zone_id,
                                     const godot::String& game_host, int64_t game_port) {
  exclusive("set_auth_credentials", [&](WorldRecord& world) {
    // Engine integers are signed 64-bit, so zone_id is converted to the unsigned form here, while
    // game_port is passed on signed.
    world::set_auth_credentials(world, world::to_text(username), world::to_text(password), world::as_unsigned(zone_id),
                                world::to_text(game_host), game_port);
  });
}

godot::String KestWorld::get_auth_token() const {
  return shared("get_auth_token", [](const WorldRecord& world) { return godot::String(world.zone_token); });
}

godot::String KestWorld::take_last_server_error() {
  // The helper is given a mutable record, so this getter needs the exclusive hold and cannot be
  // const like its neighbours.
  return exclusive("take_last_server_error",
                   [](WorldRecord& world) { return godot::String(world::take_last_server_error(world)); });
}

void KestWorld::clear_tracker_stats() {
  exclusive("clear_tracker_stats", [](WorldRecord& world) { world::clear_tracker_stats(world); });
}

godot::String KestWorld::ships_dump() const {
  return shared("ships_dump", [](const WorldRecord& world) { return godot::String(world::ships_dump(world)); });
}

// Local player.

void KestWorld::set_local_player(int64_t id) {
  exclusive("set_local_player", [id](WorldRecord& world) { world::set_local_player(world, world::as_unsigned(id)); });
}

int64_t KestWorld::get_local_player_id() const {
  return shared("get_local_player_id", [](const WorldRecord& world) {
    // With no local player the answer is -1, and a player with id 42 gives 42. A refused call
    // answers 0, the default int64_t.
    const auto id = world.client_state.local_player_id;
    return id ? static_cast<int64_t>(*id) : int64_t{-1};
  });
}

void KestWorld::set_local_ship_team(int64_t team) {
  exclusive("set_local_ship_team", [team](WorldRecord& world) { world::set_local_ship_team(world, team); });
}

void KestWorld::set_local_ship_position(float x, float y, float heading) {
  exclusive("set_local_ship_position",
            [=](WorldRecord& world) { world::set_local_ship_position(world, x, y, heading); });
}

godot::String KestWorld::local_ship_def_id() const {
  return shared("local_ship_def_id", [](const WorldRecord& world) {
    // There may be no local ship. read_or_neutral then supplies a neutral value, so this getter
    // and the similar ones below need no null check of their own.
    return godot::String(world::read_or_neutral(world::local_ship(world), &core::Ship::ship_def_id));
  });
}

float KestWorld::local_ship_x() const {
  return shared("local_ship_x", [](const WorldRecord& world) {
    return world::read_or_neutral(world::local_ship(world), &core::Ship::x);
  });
}

float KestWorld::local_ship_y() const {
  return shared("local_ship_y", [](const WorldRecord& world) {
    return world::read_or_neutral(world::local_ship(world), &core::Ship::y);
  });
}

int64_t KestWorld::local_ship_team() const {
  return shared("local_ship_team", [](const WorldRecord& world) { return world::local_ship_team(world); });
}

float KestWorld::local_ship_energy() const {
  return shared("local_ship_energy", [](const WorldRecord& world) {
    return world::read_or_neutral(world::local_ship(world), &core::Ship::energy);
  });
}

godot::Variant KestWorld::get_local_ship_node() const {
  return shared("get_local_ship_node", [](const WorldRecord& world) -> godot::Variant {
    const auto id = world.client_state.local_player_id;
    // Nil stands for no local player. A refused call also answers nil, since that is what a
    // default Variant holds.
    if (!id) return godot::Variant();
    return godot::Variant(world.ship_nodes.get(*id));
  });
}

void KestWorld::set_pending_target(int64_t target_id) {
  // The id is stored as given, still signed; no lookup here confirms that such a target exists.
  exclusive("set_pending_target", [target_id](WorldRecord& world) { world.pending_target = target_id; });
}

float KestWorld::distance_to_target(float target_x, float target_y) const {
  return shared("distance_to_target",
                [=](const WorldRecord& world) { return world::distance_to_target(world, target_x, target_y); });
}

bool KestWorld::is_hostile_target(int64_t target_id) const {
  return shared("is_hostile_target", [target_id](const WorldRecord& world) {
    return world::is_hostile_target(world, world::as_unsigned(target_id));
  });
}

}  // namespace kest::client
