// The bound methods of KestWorld, in the order scripts list them, with the
// parameter names scripts see. Queries are const members, so they bind as
// const methods.
#include "client/world/kest_world.h"

namespace kest::client {

// Registers KestWorld's script-facing methods with the engine's class database, which calls this
// once when the class is registered. Each entry pairs a script name and its argument labels with a
// member pointer, and argument types are deduced from that pointer. Labels are matched by
// position, so a label list has to follow the C++ parameter order. No entry gives default values,
// so a script must pass every argument. The quoted name is the script contract: renaming the C++
// member alone leaves scripts working, while changing the string breaks callers at run time, not
// at compile time.
void KestWorld::_bind_methods() {
  using godot::ClassDB;
  // Taking the address of a member needs a single candidate, so adding an overload of a method
  // bound here makes its line ambiguous and stops the build until the pointer is cast. A name may
  // also be bound just once per class, because the engine rejects a duplicate.
  ClassDB::bind_method(D_METHOD("clear"), &KestWorld::clear);
  ClassDB::bind_method(D_METHOD("apply_snapshot", "world_data"), &KestWorld::apply_snapshot);
  // The setter carries a prefix and its reader does not. Neither is joined into a property here,
  // so scripts write world.map_size() with parentheses; without them GDScript yields a Callable
  // instead of the size.
  ClassDB::bind_method(D_METHOD("set_map_size", "size"), &KestWorld::set_map_size);
  ClassDB::bind_method(D_METHOD("map_size"), &KestWorld::map_size);
  // The label list and the C++ parameter list are two separate copies of the same order. Swapping
  // two labels still builds and leaves the call itself unchanged, but the editor then shows the
  // wrong hint for both positions.
  ClassDB::bind_method(D_METHOD("set_auth_credentials", "username", "password", "zone_id", "game_host", "game_port"),
                       &KestWorld::set_auth_credentials);
  ClassDB::bind_method(D_METHOD("get_auth_token"), &KestWorld::get_auth_token);
  ClassDB::bind_method(D_METHOD("take_last_server_error"), &KestWorld::take_last_server_error);
  ClassDB::bind_method(D_METHOD("clear_tracker_stats"), &KestWorld::clear_tracker_stats);
  ClassDB::bind_method(D_METHOD("ships_dump"), &KestWorld::ships_dump);
  // The setter and reader do not share a stem: what is set through set_local_player is asked for
  // through get_local_player_id, so a search for one name does not find the other.
  ClassDB::bind_method(D_METHOD("set_local_player", "id"), &KestWorld::set_local_player);
  ClassDB::bind_method(D_METHOD("get_local_player_id"), &KestWorld::get_local_player_id);
  ClassDB::bind_method(D_METHOD("set_local_ship_team", "team"), &KestWorld::set_local_ship_team);
  // Takes a heading but no velocity, unlike mark_ship_undocked, which expects velocity as a
  // further argument after the same x, y and heading.
  ClassDB::bind_method(D_METHOD("set_local_ship_position", "x", "y", "heading"), &KestWorld::set_local_ship_position);
  ClassDB::bind_method(D_METHOD("local_ship_def_id"), &KestWorld::local_ship_def_id);
  ClassDB::bind_method(D_METHOD("local_ship_x"), &KestWorld::local_ship_x);
  ClassDB::bind_method(D_METHOD("local_ship_y"), &KestWorld::local_ship_y);
  ClassDB::bind_method(D_METHOD("local_ship_team"), &KestWorld::local_ship_team);
  ClassDB::bind_method(D_METHOD("local_ship_energy"), &KestWorld::local_ship_energy);
  ClassDB::bind_method(D_METHOD("get_local_ship_node"), &KestWorld::get_local_ship_node);
  ClassDB::bind_method(D_METHOD("set_pending_target", "target_id"), &KestWorld::set_pending_target);
  // Takes a position rather than an id, although the entries on either side take target_id. A
  // script that holds just an id has to look up the coordinates first, for instance through ship_x
  // and ship_y.
  ClassDB::bind_method(D_METHOD("distance_to_target", "target_x", "target_y"), &KestWorld::distance_to_target);
  ClassDB::bind_method(D_METHOD("is_hostile_target", "target_id"), &KestWorld::is_hostile_target);
  // These seven labels are also the first seven of add_ai_ship, which appends owner_id as an
  // eighth. Keep the shared part in the same order in both, so that callers can switch between
  // them by adding or dropping the last argument.
  ClassDB::bind_method(D_METHOD("add_ship", "id", "name", "x", "y", "team", "ship_def_id", "invuln_timer"),
                       &KestWorld::add_ship);
  ClassDB::bind_method(
      D_METHOD("add_ai_ship", "id", "name", "x", "y", "team", "ship_def_id", "invuln_timer", "owner_id"),
      &KestWorld::add_ai_ship);
  ClassDB::bind_method(D_METHOD("remove_ship", "id"), &KestWorld::remove_ship);
  ClassDB::bind_method(D_METHOD("player_left", "id"), &KestWorld::player_left);
  ClassDB::bind_method(D_METHOD("mark_ship_destroyed", "id", "killer_id", "bounty"), &KestWorld::mark_ship_destroyed);
  ClassDB::bind_method(D_METHOD("mark_ship_docked", "id"), &KestWorld::mark_ship_docked);
  // Heading comes before velocity here and in update_position, while the projectile and missile
  // entries put velocity before heading. Both are plain numbers, so a swapped pair is accepted
  // without an error and shows up just as wrong motion.
  ClassDB::bind_method(D_METHOD("mark_ship_undocked", "id", "x", "y", "heading", "velocity"),
                       &KestWorld::mark_ship_undocked);
  ClassDB::bind_method(D_METHOD("update_ship_def", "id", "ship_def_id"), &KestWorld::update_ship_def);
  ClassDB::bind_method(D_METHOD("update_ship_team", "id", "team"), &KestWorld::update_ship_team);
  ClassDB::bind_method(D_METHOD("update_ship_stats", "id", "shield_hp", "shield_max", "structure_hp"),
                       &KestWorld::update_ship_stats);
  // The eight arguments are positional, and the two motion values follow the ship order of
  // heading, then velocity. For a ship at heading 1.5 moving at 200, the fourth argument is 1.5
  // and the fifth is 200.
  ClassDB::bind_method(
      D_METHOD("update_position", "id", "x", "y", "heading", "velocity", "cloak_status", "timestamp", "keys"),
      &KestWorld::update_position);
  ClassDB::bind_method(D_METHOD("update_tracker_stats", "player_id", "score_delta", "bounty", "killed", "died"),
                       &KestWorld::update_tracker_stats);
  // Guns and missiles are passed as one id each, whereas specials is a single argument in the
  // plural. The position of each id decides which fitting it describes, so an argument that does
  // not apply still needs a placeholder.
  ClassDB::bind_method(D_METHOD("equip_ship", "id", "ship_def_id", "shield_id", "capacitor_id", "generator_id",
                                "gun_id", "missile_id", "specials"),
                       &KestWorld::equip_ship);
  ClassDB::bind_method(D_METHOD("ship_exists", "id"), &KestWorld::ship_exists);
  ClassDB::bind_method(D_METHOD("ship_count"), &KestWorld::ship_count);
  ClassDB::bind_method(D_METHOD("ship_node_count"), &KestWorld::ship_node_count);
  ClassDB::bind_method(D_METHOD("flying_ship_ids"), &KestWorld::flying_ship_ids);
  // This entry and player_id_by_name are opposite lookups, one keyed by id and the other by name.
  ClassDB::bind_method(D_METHOD("player_name", "player_id"), &KestWorld::player_name);
  ClassDB::bind_method(D_METHOD("player_id_by_name", "name"), &KestWorld::player_id_by_name);
  ClassDB::bind_method(D_METHOD("ship_team_id", "id"), &KestWorld::ship_team_id);
  // Ship state is read one field per call, so a script that needs a position calls ship_x and
  // ship_y separately. Do both reads together, without an update in between, or the pair may mix
  // two positions.
  ClassDB::bind_method(D_METHOD("ship_x", "id"), &KestWorld::ship_x);
  ClassDB::bind_method(D_METHOD("ship_y", "id"), &KestWorld::ship_y);
  ClassDB::bind_method(D_METHOD("ship_name", "id"), &KestWorld::ship_name);
  ClassDB::bind_method(D_METHOD("ship_shield_hp", "id"), &KestWorld::ship_shield_hp);
  ClassDB::bind_method(D_METHOD("ship_structure_hp", "id"), &KestWorld::ship_structure_hp);
  // Takes the ship first and the slot second, the same outer-then-inner order that the hangar
  // queries use. ship_gun_count supplies the bound for a loop over the slots.
  ClassDB::bind_method(D_METHOD("ship_gun_def_at", "id", "gun_slot"), &KestWorld::ship_gun_def_at);
  ClassDB::bind_method(D_METHOD("ship_gun_count", "id"), &KestWorld::ship_gun_count);
  ClassDB::bind_method(D_METHOD("ship_shield_id", "id"), &KestWorld::ship_shield_id);
  ClassDB::bind_method(D_METHOD("ship_capacitor_id", "id"), &KestWorld::ship_capacitor_id);
  ClassDB::bind_method(D_METHOD("ship_generator_id", "id"), &KestWorld::ship_generator_id);
  ClassDB::bind_method(D_METHOD("ship_max_energy", "id"), &KestWorld::ship_max_energy);
  ClassDB::bind_method(D_METHOD("ship_max_shield", "id"), &KestWorld::ship_max_shield);
  // From here to the cooldown query the ship argument is labelled player_id instead of id. Labels
  // do not affect the call, so this changes what the editor shows and not which value is passed.
  ClassDB::bind_method(D_METHOD("ship_missile_def_at", "player_id", "bank_slot"), &KestWorld::ship_missile_def_at);
  ClassDB::bind_method(D_METHOD("ship_special_count", "player_id"), &KestWorld::ship_special_count);
  ClassDB::bind_method(D_METHOD("ship_special_cooldown_remaining", "player_id", "slot"),
                       &KestWorld::ship_special_cooldown_remaining);
  ClassDB::bind_method(D_METHOD("is_docked"), &KestWorld::is_docked);
  ClassDB::bind_method(D_METHOD("docked_at"), &KestWorld::docked_at);
  ClassDB::bind_method(D_METHOD("docked_station_id"), &KestWorld::docked_station_id);
  ClassDB::bind_method(D_METHOD("dock_at", "station_id"), &KestWorld::dock_at);
  ClassDB::bind_method(D_METHOD("undock"), &KestWorld::undock);
  ClassDB::bind_method(D_METHOD("request_respawn"), &KestWorld::request_respawn);
  ClassDB::bind_method(D_METHOD("tick_respawn", "dt"), &KestWorld::tick_respawn);
  ClassDB::bind_method(D_METHOD("is_respawning"), &KestWorld::is_respawning);
  // Eleven arguments, with velocity before heading. The definition id is the eighth here, after
  // the motion values, while add_special_projectile takes its special_type as the fourth, before
  // the position, so the two argument lists cannot be swapped for one another.
  ClassDB::bind_method(D_METHOD("add_projectile", "fire_id", "shooter_type", "shooter_id", "x", "y", "velocity",
                                "heading", "def_id", "target_id", "is_missile", "is_turret"),
                       &KestWorld::add_projectile);
  ClassDB::bind_method(D_METHOD("add_special_projectile", "fire_id", "shooter_type", "shooter_id", "special_type", "x",
                                "y", "velocity", "heading"),
                       &KestWorld::add_special_projectile);
  ClassDB::bind_method(D_METHOD("remove_projectile", "fire_id"), &KestWorld::remove_projectile);
  ClassDB::bind_method(
      D_METHOD("apply_hit", "target_type", "target_id", "fire_id", "hit_shield", "shield_hp", "structure_hp"),
      &KestWorld::apply_hit);
  // Keeps the projectile order of velocity, then heading, so values taken from a ship's
  // update_position call must be exchanged before they are passed on.
  ClassDB::bind_method(D_METHOD("update_missile_position", "fire_id", "x", "y", "velocity", "heading"),
                       &KestWorld::update_missile_position);
  ClassDB::bind_method(D_METHOD("projectile_count"), &KestWorld::projectile_count);
  ClassDB::bind_method(D_METHOD("projectile_node_count"), &KestWorld::projectile_node_count);
  ClassDB::bind_method(D_METHOD("station_count"), &KestWorld::station_count);
  // Stations are walked in two steps: an index from 0 up to station_count() - 1 gives an id here,
  // and that id goes to station_x, station_y and station_team. With three stations the valid
  // indices are 0, 1 and 2. Passing an index straight to station_x would treat it as an id.
  ClassDB::bind_method(D_METHOD("station_id_at", "idx"), &KestWorld::station_id_at);
  ClassDB::bind_method(D_METHOD("station_x", "station_id"), &KestWorld::station_x);
  ClassDB::bind_method(D_METHOD("station_y", "station_id"), &KestWorld::station_y);
  ClassDB::bind_method(D_METHOD("station_team", "station_id"), &KestWorld::station_team);
  // The label says packed id where the station queries say station_id, yet the methods behind both
  // use the same kind of value, so an id from station_id_at fits either.
  ClassDB::bind_method(D_METHOD("update_station_aggro", "station_packed_id", "kos_ids"),
                       &KestWorld::update_station_aggro);
  ClassDB::bind_method(
      D_METHOD("spawn_zone_object", "id", "name", "obj_type", "x", "y", "level", "destination", "team"),
      &KestWorld::spawn_zone_object);
  ClassDB::bind_method(D_METHOD("spawn_cargo", "fire_id", "def_id", "quantity", "x", "y"), &KestWorld::spawn_cargo);
  ClassDB::bind_method(D_METHOD("remove_cargo", "fire_id"), &KestWorld::remove_cargo);
  // Meteors and squad bases are keyed by strings, unlike projectiles, cargo and debris, whose ids
  // are integers.
  ClassDB::bind_method(
      D_METHOD("spawn_meteor", "meteor_id", "heading", "target_name", "meteor_type", "life", "time_elapsed"),
      &KestWorld::spawn_meteor);
  ClassDB::bind_method(D_METHOD("update_meteor_life", "meteor_id", "life"), &KestWorld::update_meteor_life);
  ClassDB::bind_method(D_METHOD("destroy_meteor", "meteor_id", "killer"), &KestWorld::destroy_meteor);
  ClassDB::bind_method(D_METHOD("spawn_squad_base", "base_id", "x", "y"), &KestWorld::spawn_squad_base);
  ClassDB::bind_method(D_METHOD("update_squad_base_info", "base_id", "x", "y", "level", "structure_hp", "guns",
                                "shield_level", "missile_ammo"),
                       &KestWorld::update_squad_base_info);
  ClassDB::bind_method(D_METHOD("squad_base_action_ok", "base_id", "action", "new_value"),
                       &KestWorld::squad_base_action_ok);
  ClassDB::bind_method(D_METHOD("destroy_squad_base", "base_id"), &KestWorld::destroy_squad_base);
  ClassDB::bind_method(D_METHOD("spawn_debris", "id", "owner_id", "visual_id", "ship_def_id", "x", "y", "heading"),
                       &KestWorld::spawn_debris);
  ClassDB::bind_method(D_METHOD("debris_count"), &KestWorld::debris_count);
  // Debris is read directly by index, with no id step as there is for stations. The index is just
  // a position in the current list, so take debris_count() and read the entries in one go instead
  // of keeping an index across frames.
  ClassDB::bind_method(D_METHOD("debris_x_at", "idx"), &KestWorld::debris_x_at);
  ClassDB::bind_method(D_METHOD("debris_y_at", "idx"), &KestWorld::debris_y_at);
  ClassDB::bind_method(D_METHOD("account_funds"), &KestWorld::account_funds);
  ClassDB::bind_method(D_METHOD("account_selected_slot"), &KestWorld::account_selected_slot);
  ClassDB::bind_method(D_METHOD("hangar_ship_def_at", "slot"), &KestWorld::hangar_ship_def_at);
  ClassDB::bind_method(D_METHOD("hangar_ship_name_at", "hangar_slot"), &KestWorld::hangar_ship_name_at);
  // The definition id comes first and the slot second, the reverse of install_module, where the
  // slots lead and def_id is last. The method's documentation gives the slot range as 0 to 3.
  ClassDB::bind_method(D_METHOD("buy_ship_into", "ship_def_id", "slot"), &KestWorld::buy_ship_into);
  ClassDB::bind_method(D_METHOD("sell_hangar_ship", "slot"), &KestWorld::sell_hangar_ship);
  ClassDB::bind_method(D_METHOD("swap_to_hangar_slot", "slot"), &KestWorld::swap_to_hangar_slot);
  ClassDB::bind_method(D_METHOD("apply_server_loadout"), &KestWorld::apply_server_loadout);
  // Gun, turret, missile bank and special queries take the hangar slot and then the inner slot,
  // and each has a matching count query for the loop bound. Shield, capacitor and generator take
  // the hangar slot alone, since a ship holds one of each.
  ClassDB::bind_method(D_METHOD("hangar_gun_at", "hangar_slot", "gun_slot"), &KestWorld::hangar_gun_at);
  ClassDB::bind_method(D_METHOD("hangar_gun_slot_count", "hangar_slot"), &KestWorld::hangar_gun_slot_count);
  ClassDB::bind_method(D_METHOD("hangar_shield_at", "hangar_slot"), &KestWorld::hangar_shield_at);
  ClassDB::bind_method(D_METHOD("hangar_capacitor_at", "hangar_slot"), &KestWorld::hangar_capacitor_at);
  ClassDB::bind_method(D_METHOD("hangar_generator_at", "hangar_slot"), &KestWorld::hangar_generator_at);
  ClassDB::bind_method(D_METHOD("hangar_turret_at", "hangar_slot", "turret_slot"), &KestWorld::hangar_turret_at);
  ClassDB::bind_method(D_METHOD("hangar_turret_slot_count", "hangar_slot"), &KestWorld::hangar_turret_slot_count);
  ClassDB::bind_method(D_METHOD("hangar_missile_bank_count", "hangar_slot"), &KestWorld::hangar_missile_bank_count);
  ClassDB::bind_method(D_METHOD("hangar_missile_bank_at", "hangar_slot", "bank_slot"),
                       &KestWorld::hangar_missile_bank_at);
  ClassDB::bind_method(D_METHOD("hangar_special_count", "hangar_slot"), &KestWorld::hangar_special_count);
  ClassDB::bind_method(D_METHOD("hangar_special_at", "hangar_slot", "special_slot"), &KestWorld::hangar_special_at);
  // Tier limits are bound for guns, shields, capacitors and generators. Missiles and specials have
  // no such query, which agrees with the constant 0 in the tier column of their definition
  // records.
  ClassDB::bind_method(D_METHOD("hangar_ship_max_gun_tier", "hangar_slot"), &KestWorld::hangar_ship_max_gun_tier);
  ClassDB::bind_method(D_METHOD("hangar_ship_max_shield_tier", "hangar_slot"), &KestWorld::hangar_ship_max_shield_tier);
  ClassDB::bind_method(D_METHOD("hangar_ship_max_capacitor_tier", "hangar_slot"),
                       &KestWorld::hangar_ship_max_capacitor_tier);
  ClassDB::bind_method(D_METHOD("hangar_ship_max_generator_tier", "hangar_slot"),
                       &KestWorld::hangar_ship_max_generator_tier);
  ClassDB::bind_method(D_METHOD("hangar_ship_cargo_slots", "hangar_slot"), &KestWorld::hangar_ship_cargo_slots);
  ClassDB::bind_method(D_METHOD("hangar_cargo_dump", "hangar_slot"), &KestWorld::hangar_cargo_dump);
  ClassDB::bind_method(D_METHOD("hangar_cargo_qty", "slot", "def_id"), &KestWorld::hangar_cargo_qty);
  ClassDB::bind_method(D_METHOD("hangar_cargo_stack_count", "slot"), &KestWorld::hangar_cargo_stack_count);
  ClassDB::bind_method(D_METHOD("hangar_cargo_total", "slot"), &KestWorld::hangar_cargo_total);
  // The module type selects the category, so the same module_slot number means a different fitting
  // for each type. uninstall_module takes the same first three arguments and drops def_id, because
  // the slot already identifies what to remove.
  ClassDB::bind_method(D_METHOD("install_module", "hangar_slot", "module_type", "module_slot", "def_id"),
                       &KestWorld::install_module);
  ClassDB::bind_method(D_METHOD("uninstall_module", "hangar_slot", "module_type", "module_slot"),
                       &KestWorld::uninstall_module);
  ClassDB::bind_method(D_METHOD("module_inventory_count", "module_type"), &KestWorld::module_inventory_count);
  ClassDB::bind_method(D_METHOD("gun_inventory_count"), &KestWorld::gun_inventory_count);
  ClassDB::bind_method(D_METHOD("gun_inventory_count_of", "def_id"), &KestWorld::gun_inventory_count_of);
  ClassDB::bind_method(D_METHOD("gun_inventory_dump"), &KestWorld::gun_inventory_dump);
  ClassDB::bind_method(D_METHOD("gun_inventory_dump_detailed"), &KestWorld::gun_inventory_dump_detailed);
  ClassDB::bind_method(D_METHOD("missile_inventory_count_of", "def_id"), &KestWorld::missile_inventory_count_of);
  ClassDB::bind_method(D_METHOD("special_inventory_count_of", "def_id"), &KestWorld::special_inventory_count_of);
  ClassDB::bind_method(D_METHOD("request_trade_prices", "station_id"), &KestWorld::request_trade_prices);
  ClassDB::bind_method(D_METHOD("request_trade_buy", "station_id", "trade_good_id", "quantity"),
                       &KestWorld::request_trade_buy);
  ClassDB::bind_method(D_METHOD("request_trade_sell", "station_id", "trade_good_id", "quantity"),
                       &KestWorld::request_trade_sell);
  // Documented as a cached value that is 0 while the price is unknown. Call request_trade_prices
  // for the station first, and do not read 0 as a free item.
  ClassDB::bind_method(D_METHOD("trade_price", "station_id", "trade_good_id"), &KestWorld::trade_price);
  ClassDB::bind_method(D_METHOD("gun_defs_dump"), &KestWorld::gun_defs_dump);
  ClassDB::bind_method(D_METHOD("shield_defs_dump"), &KestWorld::shield_defs_dump);
  ClassDB::bind_method(D_METHOD("capacitor_defs_dump"), &KestWorld::capacitor_defs_dump);
  ClassDB::bind_method(D_METHOD("generator_defs_dump"), &KestWorld::generator_defs_dump);
  ClassDB::bind_method(D_METHOD("missile_defs_dump"), &KestWorld::missile_defs_dump);
  ClassDB::bind_method(D_METHOD("special_defs_dump"), &KestWorld::special_defs_dump);
  ClassDB::bind_method(D_METHOD("trade_good_defs_dump"), &KestWorld::trade_good_defs_dump);
  // Documented to return the id itself when nothing matches, so a label showing a raw id points to
  // an unknown definition, and an empty-string test will not detect that case.
  ClassDB::bind_method(D_METHOD("def_name", "def_id"), &KestWorld::def_name);
}

}  // namespace kest::client
