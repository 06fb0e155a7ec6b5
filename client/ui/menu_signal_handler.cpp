/*
 * Carries out each menu choice in two steps: the world record is updated first, then the request
 * goes out through the auth bridge. The order matters because the record holds the credentials and
 * the automatic steps that govern what follows an answer, so they must be in place before one can
 * arrive. Login, sign-up and guest login differ in the steps they switch on, while a zone join
 * stores only the zone and its address.
 */
#include "client/ui/menu_signal_handler.h"

#include <string>
#include <utility>

#include "client/autoload.h"
#include "client/class_binding.h"
#include "client/engine_text.h"
#include "client/net/bridge_links.h"
#include "client/ui/menu_account_steps.h"
#include "client/world/account_settings.h"
#include "client/world/kest_world.h"

namespace kest::client::ui {

namespace {

// Built from the fields at each signal, so a host or port changed later counts from the next
// choice on.
ZoneAddress zone_address(const MenuHandlerFields& fields) {
  return ZoneAddress{to_text(fields.game_host), fields.game_port};
}

// Runs `store` on the record of the "World" autoload, when there is one.
template <class Store>
void store_in_world(const godot::Node& handler, const char* operation, Store&& store) {
  auto* world_node = autoload_as<KestWorld>(handler, "World");
  // The handlers' callbacks capture their arguments by reference, so they must have run by the
  // time the handler returns.
  if (world_node != nullptr) world_node->with_record(operation, std::forward<Store>(store));
}

}  // namespace

void MenuSignalHandler::_on_login_requested(const godot::String& username, const godot::String& password) {
  store_in_world(*this, "_on_login_requested", [&](world::WorldRecord& world) {
    // With both steps off, no zone token is requested on its own; that waits for
    // _on_zone_join_requested.
    store_account_choice(world, zone_address(fields_), to_text(username), to_text(password), AutoSteps{});
  });
  if (auto* bridge = net::find_auth_bridge(*this)) bridge->login(username, password);
}

void MenuSignalHandler::_on_signup_requested(const godot::String& username, const godot::String& password,
                                             const godot::String& email) {
  // The login follows the sign-up by itself, but the zone token does not, so the player still
  // chooses a zone.
  store_in_world(*this, "_on_signup_requested", [&](world::WorldRecord& world) {
    store_account_choice(world, zone_address(fields_), to_text(username), to_text(password),
                         AutoSteps{.login_after_signup = true, .zone_token_after_login = false});
  });
  if (auto* bridge = net::find_auth_bridge(*this)) bridge->signup(username, password, email);
}

void MenuSignalHandler::_on_zone_join_requested(int64_t zone_number) {
  // The zone number's bits go on unchanged, as the bridge's own zone-token
  // request sends them.
  const auto zone_id = static_cast<std::uint64_t>(zone_number);
  // The credentials and automatic steps stay as the last account choice left them.
  store_in_world(*this, "_on_zone_join_requested",
                 [&](world::WorldRecord& world) { store_zone_choice(world, zone_address(fields_), zone_id); });
  if (auto* bridge = net::find_auth_bridge(*this)) bridge->send(protocol::auth_request::RequestZoneToken{zone_id});
}

void MenuSignalHandler::_on_guest_login_requested() {
  // Generated once and kept in locals, because the record and the sign-up request must carry the
  // same pair.
  const std::string username = world::generated_account_name();
  const std::string password = world::generated_account_password();
  store_in_world(*this, "_on_guest_login_requested", [&](world::WorldRecord& world) {
    store_account_choice(world, zone_address(fields_), username, password,
                         AutoSteps{.login_after_signup = true, .zone_token_after_login = true},
                         world::AccountOrigin::Generated);
    // The automatic zone-token request leaves the guest no moment to pick a zone, so the
    // configured one is stored in advance, in the same record access as the account.
    store_zone_choice(world, zone_address(fields_), static_cast<std::uint64_t>(fields_.zone_id));
  });
  if (auto* bridge = net::find_auth_bridge(*this))
    bridge->signup(username, password, world::generated_account_settings().email);
}

void MenuSignalHandler::_bind_methods() {
  using godot::ClassDB;
  // These names are what a signal connection refers to; renaming one here breaks connections made
  // under the old name.
  ClassDB::bind_method(D_METHOD("_on_login_requested", "username", "password"),
                       &MenuSignalHandler::_on_login_requested);
  ClassDB::bind_method(D_METHOD("_on_signup_requested", "username", "password", "email"),
                       &MenuSignalHandler::_on_signup_requested);
  ClassDB::bind_method(D_METHOD("_on_guest_login_requested"), &MenuSignalHandler::_on_guest_login_requested);
  ClassDB::bind_method(D_METHOD("_on_zone_join_requested", "zone_number"), &MenuSignalHandler::_on_zone_join_requested);
}

ClassDocumentation MenuSignalHandler::class_documentation() {
  return {KEST_CLASS_DOC(MenuSignalHandler,
                         "Receives the main menu&#39;s signals and calls into KestAuthBridge and "
                         "KestWorld.[br][br]It is an engine class of its own because the screens are "
                         "not engine classes and cannot host bound methods for signals to call."),
          {}};
}

}  // namespace kest::client::ui
