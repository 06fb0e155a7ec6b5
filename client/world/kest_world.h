// KestWorld: the engine node ("World" autoload) that holds the client's copy
// of the zone and of the account. The node is thin: its state is one
// WorldRecord, and every bound method borrows the record for the call and
// hands it to the plain functions of this folder.
//
// A call that arrives while another call holds the record (a node the world
// is driving calling back into it) is refused as a failed call and changes
// nothing. A broken invariant inside a call (a core FatalError) becomes the
// engine's failed call; the world stays usable.
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

#include "client/engine_adapter.h"
#include "client/entry/class_documentation.h"
#include "client/world/world_record.h"
#include "core/util/fatal.h"
#include "engine/scene/node.h"
#include "engine/variant/packed_arrays.h"
#include "engine/variant/variant.h"
#include "protocol/records.h"

namespace kest::client {

// Guards its record with a small borrow check: either one exclusive call or any number of nested
// shared calls may hold it at a time. The check is made of plain fields, not atomics or a lock, so
// it tracks calls nested within one another on one thread and does not make a second thread wait.
// A new method that touches the record should go through exclusive or shared to keep that rule.
class KestWorld : public godot::Node {
  // Gives the engine the class name and its parent class, which registration and method binding
  // rely on.
  GDCLASS(KestWorld, godot::Node)

 public:
  // Registered at the Editor level.
  static ClassDocumentation class_documentation();
  // Allocates the record at once, so record_ is set before any other method can run.
  KestWorld();
  ~KestWorld() override;

  void _ready() override;
  void _physics_process(double delta) override;

  // Exclusive use of the record for the network side and the tests; refused
  // (answering R{}) while another call holds it.
  template <class Body>
  auto with_record(const char* operation, Body&& body) {
    // The operation name is what the failure report shows if the call is refused. The body must
    // return void or a type that can be default-constructed, because a refusal has to build an
    // answer without running it.
    return exclusive(operation, std::forward<Body>(body));
  }
  // Bypasses the borrow check: it neither counts as a reader nor gets refused during an exclusive
  // call. The reference points into the record this node owns, so it must not be kept longer than
  // the node.
  const world::WorldRecord& record() const { return *record_; }

  // The account flow, called by the network side as the auth server answers;
  // requests go out through the "AuthBridge" autoload.
  void request_signup();
  void request_login();
  void on_name_taken();
  // Takes a protocol record rather than engine values, as its caller is C++ code on the network
  // side.
  void on_login_ok(const protocol::PlayerAccount& account);
  // The token is taken by value so that the caller's string can be moved all the way into the
  // step.
  void on_zone_token(std::string token, uint64_t zone_id);
  // The zone server's clock reply, handed to the "ClockSync" autoload.
  void forward_clock_reply(uint64_t client_time, int64_t server_time);

  // Zone, session and diagnostics.
  void clear();
  void apply_snapshot(const godot::PackedByteArray& world_data);
  void set_map_size(float size);
  float map_size() const;
  void set_auth_credentials(const godot::String& username, const godot::String& password, int64_t zone_id,
                            const godot::String& game_host, int64_t game_port);
  godot::String get_auth_token() const;
  // Not const, unlike get_auth_token, because it needs the exclusive hold. It is therefore refused
  // while a shared call is still running.
  godot::String take_last_server_error();
  void clear_tracker_stats();
  godot::String ships_dump() const;

  // Local player.
  void set_local_player(int64_t id);
  // Answers -1 when no local player is set.
  int64_t get_local_player_id() const;
  void set_local_ship_team(int64_t team);
  void set_local_ship_position(float x, float y, float heading);
  godot::String local_ship_def_id() const;
  float local_ship_x() const;
  float local_ship_y() const;
  int64_t local_ship_team() const;
  float local_ship_energy() const;
  // Answers nil when no local player is set, so callers must check before using it as a node.
  godot::Variant get_local_ship_node() const;
  void set_pending_target(int64_t target_id);
  float distance_to_target(float target_x, float target_y) const;
  bool is_hostile_target(int64_t target_id) const;

  // Ships and players.
  void add_ship(int64_t id, const godot::String& name, float x, float y, int64_t team, const godot::String& ship_def_id,
                float invuln_timer);
  void add_ai_ship(int64_t id, const godot::String& name, float x, float y, int64_t team,
                   const godot::String& ship_def_id, float invuln_timer, int64_t owner_id);
  void remove_ship(int64_t id);
  void player_left(int64_t id);
  void mark_ship_destroyed(int64_t id, int64_t killer_id, int64_t bounty);
  void mark_ship_docked(int64_t id);
  void mark_ship_undocked(int64_t id, float x, float y, float heading, float velocity);
  void update_ship_def(int64_t id, const godot::String& ship_def_id);
  void update_ship_team(int64_t id, int64_t team);
  void update_ship_stats(int64_t id, float shield_hp, float shield_max, float structure_hp);
  void update_position(int64_t id, float x, float y, float heading, float velocity, int64_t cloak_status,
                       int64_t timestamp, const godot::String& keys);
  void update_tracker_stats(int64_t player_id, int64_t score_delta, int64_t bounty, bool killed, bool died);
  void equip_ship(int64_t id, const godot::String& ship_def_id, const godot::String& shield_id,
                  const godot::String& capacitor_id, const godot::String& generator_id, const godot::String& gun_id,
                  const godot::String& missile_id, const godot::PackedStringArray& specials);
  bool ship_exists(int64_t id) const;
  int64_t ship_count() const;
  int64_t ship_node_count() const;
  godot::PackedInt64Array flying_ship_ids() const;
  godot::String player_name(int64_t player_id) const;
  int64_t player_id_by_name(const godot::String& name) const;
  int64_t ship_team_id(int64_t id) const;
  float ship_x(int64_t id) const;
  float ship_y(int64_t id) const;
  godot::String ship_name(int64_t id) const;
  float ship_shield_hp(int64_t id) const;
  float ship_structure_hp(int64_t id) const;
  godot::String ship_gun_def_at(int64_t id, int64_t gun_slot) const;
  int64_t ship_gun_count(int64_t id) const;
  godot::String ship_shield_id(int64_t id) const;
  godot::String ship_capacitor_id(int64_t id) const;
  godot::String ship_generator_id(int64_t id) const;
  float ship_max_energy(int64_t id) const;
  float ship_max_shield(int64_t id) const;
  godot::String ship_missile_def_at(int64_t player_id, int64_t bank_slot) const;
  int64_t ship_special_count(int64_t player_id) const;
  float ship_special_cooldown_remaining(int64_t player_id, int64_t slot) const;

  // Docking and respawn.
  bool is_docked() const;
  int64_t docked_at() const;
  int64_t docked_station_id() const;
  void dock_at(int64_t station_id);
  void undock();
  void request_respawn();
  void tick_respawn(float dt);
  bool is_respawning() const;

  // Projectiles and hits.
  void add_projectile(int64_t fire_id, int64_t shooter_type, int64_t shooter_id, float x, float y, float velocity,
                      float heading, const godot::String& def_id, int64_t target_id, bool is_missile, bool is_turret);
  void add_special_projectile(int64_t fire_id, int64_t shooter_type, int64_t shooter_id,
                              const godot::String& special_type, float x, float y, float velocity, float heading);
  void remove_projectile(int64_t fire_id);
  void apply_hit(int64_t target_type, int64_t target_id, int64_t fire_id, bool hit_shield, float shield_hp,
                 float structure_hp);
  void update_missile_position(int64_t fire_id, float x, float y, float velocity, float heading);
  int64_t projectile_count() const;
  int64_t projectile_node_count() const;

  // Stations, zone objects, cargo, meteors, squad bases and debris.
  int64_t station_count() const;
  int64_t station_id_at(int64_t idx) const;
  float station_x(int64_t station_id) const;
  float station_y(int64_t station_id) const;
  int64_t station_team(int64_t station_id) const;
  void update_station_aggro(int64_t station_packed_id, const godot::PackedInt64Array& kos_ids);
  void spawn_zone_object(int64_t id, const godot::String& name, const godot::String& obj_type, float x, float y,
                         int64_t level, const godot::String& destination, int64_t team);
  void spawn_cargo(int64_t fire_id, const godot::String& def_id, int64_t quantity, float x, float y);
  void remove_cargo(int64_t fire_id);
  void spawn_meteor(const godot::String& meteor_id, float heading, const godot::String& target_name,
                    int64_t meteor_type, float life, float time_elapsed);
  void update_meteor_life(const godot::String& meteor_id, float life);
  void destroy_meteor(const godot::String& meteor_id, const godot::String& killer);
  void spawn_squad_base(const godot::String& base_id, float x, float y);
  void update_squad_base_info(const godot::String& base_id, float x, float y, int64_t level, float structure_hp,
                              const godot::PackedStringArray& guns, int64_t shield_level, int64_t missile_ammo);
  void squad_base_action_ok(const godot::String& base_id, const godot::String& action, float new_value);
  void destroy_squad_base(const godot::String& base_id);
  void spawn_debris(int64_t id, int64_t owner_id, int64_t visual_id, const godot::String& ship_def_id, float x, float y,
                    float heading);
  int64_t debris_count() const;
  float debris_x_at(int64_t idx) const;
  float debris_y_at(int64_t idx) const;

  // Account and hangar.
  int64_t account_funds() const;
  int64_t account_selected_slot() const;
  godot::String hangar_ship_def_at(int64_t slot) const;
  godot::String hangar_ship_name_at(int64_t hangar_slot) const;
  void buy_ship_into(const godot::String& ship_def_id, int64_t slot);
  // Puts a request in the record's queue and leaves the hangar as it is. The slot travels as one
  // byte, so it must lie in 0 to 255.
  void sell_hangar_ship(int64_t slot);
  void swap_to_hangar_slot(int64_t slot);
  void apply_server_loadout();
  godot::String hangar_gun_at(int64_t hangar_slot, int64_t gun_slot) const;
  // The gun, turret and missile bank counts come from the lengths of the hangar's own lists,
  // whereas hangar_special_count and the tier limits come from the ship definition.
  int64_t hangar_gun_slot_count(int64_t hangar_slot) const;
  godot::String hangar_shield_at(int64_t hangar_slot) const;
  godot::String hangar_capacitor_at(int64_t hangar_slot) const;
  godot::String hangar_generator_at(int64_t hangar_slot) const;
  godot::String hangar_turret_at(int64_t hangar_slot, int64_t turret_slot) const;
  int64_t hangar_turret_slot_count(int64_t hangar_slot) const;
  int64_t hangar_missile_bank_count(int64_t hangar_slot) const;
  godot::String hangar_missile_bank_at(int64_t hangar_slot, int64_t bank_slot) const;
  int64_t hangar_special_count(int64_t hangar_slot) const;
  godot::String hangar_special_at(int64_t hangar_slot, int64_t special_slot) const;
  int64_t hangar_ship_max_gun_tier(int64_t hangar_slot) const;
  int64_t hangar_ship_max_shield_tier(int64_t hangar_slot) const;
  int64_t hangar_ship_max_capacitor_tier(int64_t hangar_slot) const;
  int64_t hangar_ship_max_generator_tier(int64_t hangar_slot) const;
  int64_t hangar_ship_cargo_slots(int64_t hangar_slot) const;
  godot::PackedStringArray hangar_cargo_dump(int64_t hangar_slot) const;
  int64_t hangar_cargo_qty(int64_t slot, const godot::String& def_id) const;
  // Counts list entries, not units; hangar_cargo_total is the separate query for the slot's total.
  int64_t hangar_cargo_stack_count(int64_t slot) const;
  int64_t hangar_cargo_total(int64_t slot) const;

  // Module inventory.
  void install_module(int64_t hangar_slot, const godot::String& module_type, int64_t module_slot,
                      const godot::String& def_id);
  void uninstall_module(int64_t hangar_slot, const godot::String& module_type, int64_t module_slot);
  // The type is passed as text; the inventory queries below use the fixed words "gun", "missile"
  // and "special".
  int64_t module_inventory_count(const godot::String& module_type) const;
  int64_t gun_inventory_count() const;
  int64_t gun_inventory_count_of(const godot::String& def_id) const;
  godot::String gun_inventory_dump() const;
  godot::PackedStringArray gun_inventory_dump_detailed() const;
  int64_t missile_inventory_count_of(const godot::String& def_id) const;
  int64_t special_inventory_count_of(const godot::String& def_id) const;

  // Trade.
  void request_trade_prices(int64_t station_id);
  void request_trade_buy(int64_t station_id, const godot::String& trade_good_id, int64_t quantity);
  void request_trade_sell(int64_t station_id, const godot::String& trade_good_id, int64_t quantity);
  // A read only: it queues nothing, so asking for prices is left to request_trade_prices.
  int64_t trade_price(int64_t station_id, const godot::String& trade_good_id) const;

  // Definitions.
  godot::PackedStringArray gun_defs_dump() const;
  godot::PackedStringArray shield_defs_dump() const;
  godot::PackedStringArray capacitor_defs_dump() const;
  godot::PackedStringArray generator_defs_dump() const;
  godot::PackedStringArray missile_defs_dump() const;
  godot::PackedStringArray special_defs_dump() const;
  godot::PackedStringArray trade_good_defs_dump() const;
  godot::String def_name(const godot::String& def_id) const;

 protected:
  // Called by the engine when the class is registered, not for each node, hence static.
  static void _bind_methods();

 private:
  // Runs body with sole use of the record. The return type is deduced from the body, so this
  // template and shared must be defined here, where each source file that calls them can see them.
  template <class Body>
  auto exclusive(const char* method, Body&& body) {
    using Result = std::invoke_result_t<Body, world::WorldRecord&>;
    // The test must come before the flag is set and the guard is made. A refused inner call that
    // already had a guard would clear writer_ on its way out and so release the record under the
    // outer call. Readers also block a writer, because a shared body may be in the middle of
    // walking the data that the writer would change.
    if (writer_ || readers_ > 0) return refuse<Result>(method);
    writer_ = true;
    // Clears the flag on a normal return and on an exception alike. The returned value is built
    // before the guard is destroyed, so the record is still held while the result is made.
    const WriterGuard guard{writer_};
    return translate_fatal(std::forward<Body>(body), *record_);
  }

  // Runs body with read access. Shared calls may nest: a body that calls another const query takes
  // readers_ from 1 to 2 and back to 1. If it called a changing method instead, exclusive would
  // see a count above 0 and refuse. A const method cannot call exclusive, so queries have to use
  // this one.
  template <class Body>
  auto shared(const char* method, Body&& body) const {
    using Result = std::invoke_result_t<Body, const world::WorldRecord&>;
    // Only a writer blocks a reader. As in exclusive, the refusal comes before the count is
    // raised, so there is nothing to undo.
    if (writer_) return refuse<Result>(method);
    ++readers_;
    const ReaderGuard guard{readers_};
    // A unique_ptr in a const method still yields a mutable object, so the cast is what makes the
    // body receive a const record.
    return translate_fatal(std::forward<Body>(body), static_cast<const world::WorldRecord&>(*record_));
  }

  // Sets the flag to false rather than to an earlier value, which is right because exclusive goes
  // on only when it was false.
  struct WriterGuard {
    bool& held;
    ~WriterGuard() { held = false; }
  };
  // Counts down by one instead of clearing, since outer shared calls may still be running. A copy
  // of the guard would count down twice, so it stays a local object.
  struct ReaderGuard {
    int& count;
    ~ReaderGuard() { --count; }
  };

  // Reports the failed call under the method's name and gives the caller a default answer: 0 for
  // int64_t, an empty String, a null pointer or an empty optional. Such an answer can look like a
  // real one, so the report is what tells them apart.
  template <class Result>
  static Result refuse(const char* method) {
    engine_adapter::report_failed_call("KestWorld", method, "the world is in use by another call");
    // A void method has nothing to return, so the default value is built only for other result
    // types.
    if constexpr (!std::is_void_v<Result>) return Result{};
  }

  // Runs one step of the account flow on the record, then sends the request
  // it makes, if any, through the auth bridge once the record is free again.
  template <class Step>
  void account_step(const char* method, Step&& step);

  // A core broken invariant raised inside becomes the engine's fatal error.
  template <class Body, class Record>
  static auto translate_fatal(Body&& body, Record& record) {
    // Only core::FatalError is translated; other exceptions pass through unchanged. In both cases
    // the caller's guard releases the record during unwinding, but changes the body had already
    // made are not rolled back.
    try {
      return body(record);
    } catch (const core::FatalError& error) {
      // Carries over the message and the place where the invariant broke, so the engine's report
      // points at the core code and not at this wrapper.
      throw engine_adapter::FatalError(error.message(), error.where());
    }
  }

  std::unique_ptr<world::WorldRecord> record_;
  // True while an exclusive body runs. It is never true together with a readers_ count above 0.
  bool writer_ = false;
  // The number of shared bodies now running, nested ones included. It is mutable because const
  // queries have to count themselves.
  mutable int readers_ = 0;
};

}  // namespace kest::client
