/*
 * Shows the main menu and feeds it what the world has learnt from the auth server. Entering clears
 * old notices from the world's record, builds the menu on its own layer, connects its signals to a
 * handler node and dials the auth server. Each update takes the news in one step; a local player
 * decides the phase at once, otherwise a lost connection, the login, the zone list and the reply
 * are handled in that order. Notices are cleared as they are read, so they must be acted on in the
 * same update.
 */
#include "client/ui/ui_controller/main_menu_scene.h"

#include <algorithm>
#include <string>
#include <utility>

#include "client/autoload.h"
#include "client/entities/scene_loading.h"
#include "client/net/socket.h"
#include "client/ui/main_menu.h"
#include "client/ui/menu_signal_handler.h"
#include "client/ui/ui_controller/connecting_scene.h"
#include "client/world/kest_world.h"
#include "client/world/requests.h"
#include "engine/core/error_macros.h"
#include "engine/core/utility_functions.h"
#include "engine/variant/dictionary.h"

namespace kest::client::ui {

namespace {

constexpr const char* MAIN_MENU_SCENE = "res://scenes/ui/main_menu.tscn";

// What the world learnt from the auth server since the last frame, taken in
// one step.
struct AuthNews {
  bool login_succeeded = false;
  std::optional<std::vector<protocol::ZoneEntry>> zones;
  world::PendingReply reply;
  bool auth_lost = false;
  bool has_local_player = false;
  int64_t docked_station = -1;
};

// The notices, the zone list and the reply are swapped for empty values, so each is seen once. The
// player id and the docked station are lasting state and are only read.
AuthNews take_auth_news(world::WorldRecord& world) {
  AuthNews news;
  news.login_succeeded = std::exchange(world.login_ok_notice, false);
  news.zones = std::exchange(world.zone_list, std::nullopt);
  news.reply = world::take_pending_reply(world);
  news.auth_lost = std::exchange(world.auth_lost_notice, false);
  news.has_local_player = world.client_state.local_player_id.has_value();
  news.docked_station = world.docked_station;
  return news;
}

godot::Array zone_rows(const std::vector<protocol::ZoneEntry>& zones) {
  godot::Array rows;
  for (const protocol::ZoneEntry& zone : zones) {
    godot::Dictionary row;
    // The casts match the 64-bit integer that a Variant stores.
    row["zone_number"] = static_cast<int64_t>(zone.zone_id);
    row["zone_name"] = godot::String(zone.name);
    row["player_count"] = static_cast<int64_t>(zone.current_players);
    row["max_players"] = static_cast<int64_t>(zone.max_players);
    row["is_online"] = zone.online;
    rows.push_back(row);
  }
  return rows;
}

// Shows the replies this screen handles; answers the others, which go back.
std::optional<world::PendingReply> show_reply(KestMainMenu& menu, world::PendingReply reply) {
  namespace pr = world::pending_reply;
  if (auto* denied = std::get_if<pr::ZoneTokenDenied>(&reply)) {
    menu.show_message("Zone join failed", godot::String(denied->reason));
  } else if (auto* banned = std::get_if<pr::Banned>(&reply)) {
    menu.show_message("Banned", godot::String("Account banned: " + banned->duration));
  } else if (auto* failed = std::get_if<pr::LoginFailed>(&reply)) {
    menu.show_login_result(false, godot::String(failed->reason));
  } else if (auto* refused = std::get_if<pr::SignupFailed>(&reply)) {
    menu.show_signup_result(false, godot::String(refused->reason));
  } else if (!std::holds_alternative<pr::None>(reply)) {
    // Not for this screen, so the caller puts it back in the world. None falls through to the
    // empty result and is not written back.
    return reply;
  }
  return std::nullopt;
}

}  // namespace

// Waits the current delay and doubles the next one up to LONGEST_DELAY: from a delay of 2, this
// wait is 2 and the following one 4, if the cap allows.
void ReconnectBackOff::lost() {
  remaining_ = next_delay_;
  next_delay_ = std::min(next_delay_ * 2.0f, LONGEST_DELAY);
}

// Answers true once per loss. The wait is cleared when it runs out, so later calls answer false
// until lost is called again.
bool ReconnectBackOff::due(float delta) {
  if (!remaining_) return false;
  *remaining_ -= delta;
  if (*remaining_ > 0.0f) return false;
  remaining_.reset();
  return true;
}

KestMainMenu* MainMenuScene::main_menu() const {
  return godot::Object::cast_to<KestMainMenu>(main_menu_.get_or_null());
}

void MainMenuScene::connect_auth(const godot::Node& from) {
  auto* socket = autoload_as<net::KestNetworkSocket>(from, "NetworkSocket");
  if (socket == nullptr) return;
  socket->connect_auth(servers_.auth_host, servers_.auth_port);
  // Set only after a dial through a socket that was found; update ignores a lost connection while
  // this is false.
  auth_connect_sent_ = true;
}

void MainMenuScene::enter(godot::Node* owner, KestWorld* world) {
  godot::print("[UI] Entered main menu phase");
  // Drops whatever an earlier session left behind, so the first update does not report an old
  // login, loss or reply.
  world->with_record("MainMenuScene enter", [](world::WorldRecord& record) {
    record.scripted_auth = false;
    record.auto_zone_join = false;
    record.zone_list.reset();
    record.login_ok_notice = false;
    record.auth_lost_notice = false;
    world::take_pending_reply(record);
  });
  godot::Node* root = instantiate_scene(MAIN_MENU_SCENE);
  if (root == nullptr) {
    ERR_PRINT("[UI] Failed to load main_menu.tscn");
    // main_menu_ stays empty here, and update then returns without doing anything.
    return;
  }
  auto* menu = godot::Object::cast_to<KestMainMenu>(root);
  if (menu == nullptr) broken_scene(root, MAIN_MENU_SCENE, "its root", root, "KestMainMenu");
  auto* layer = memnew(godot::CanvasLayer);
  layer->set_name("MainMenuLayer");
  layer->set_layer(20);
  owner->add_child(layer);
  layer->add_child(menu);
  menu_layer_ = layer;

  auto* handler = memnew(MenuSignalHandler);
  handler->set_name("MenuSignalHandler");
  // The fields are filled before the handler joins the tree. As a child of the menu it is freed
  // along with it.
  MenuHandlerFields& fields = handler->fields();
  fields.menu = menu;
  fields.auth_host = servers_.auth_host;
  fields.auth_port = servers_.auth_port;
  fields.game_host = servers_.game_host;
  fields.game_port = servers_.game_port;
  fields.zone_id = servers_.zone_id;
  menu->add_child(handler);
  for (const char* stem : {"login_requested", "signup_requested", "zone_join_requested", "guest_login_requested"}) {
    // Each signal goes to the handler method of the same name with a prefix: login_requested calls
    // _on_login_requested.
    menu->connect(stem, godot::Callable(handler, godot::StringName(std::string("_on_") + stem)), 0);
  }
  menu->start_animation();
  connect_auth(*owner);
  main_menu_ = menu;
  signal_handler_ = handler;
}

std::optional<UiPhase> MainMenuScene::update(float delta, KestWorld* world) {
  KestMainMenu* menu = main_menu();
  // Returns before the news is taken, so without a menu the notices stay in the world.
  if (menu == nullptr) return std::nullopt;
  AuthNews news = world->with_record("MainMenuScene update", take_auth_news);
  if (news.has_local_player) return phase_of_local_player(news.docked_station);

  if (news.auth_lost && auth_connect_sent_) {
    menu->show_message("Disconnected", "Lost connection to the auth server. Please try again.");
    // Cleared so that one loss is reported and backed off once; the next dial sets it again.
    auth_connect_sent_ = false;
    back_off_.lost();
  }
  // The reconnect waits, so a server that drops every connection is not
  // dialled again every frame.
  if (back_off_.due(delta)) connect_auth(*menu);
  if (news.login_succeeded) {
    world->with_record("MainMenuScene login", [](world::WorldRecord& record) { record.scripted_auth = false; });
    // A successful login is what counts as proof of the connection, not the dial itself.
    back_off_.connection_proved();
    menu->show_login_result(true, "");
  }
  if (news.zones) menu->set_zones(zone_rows(*news.zones));
  if (auto unhandled = show_reply(*menu, std::move(news.reply))) {
    world->with_record("MainMenuScene put back",
                       [&](world::WorldRecord& record) { record.pending_reply = std::move(*unhandled); });
  }
  return std::nullopt;
}

void MainMenuScene::leave(godot::Node*) {
  main_menu_.reset();
  signal_handler_.reset();
  // The menu and its handler sit below this layer and go with it, so their handles are only reset.
  if (godot::CanvasLayer* layer = menu_layer_.get_or_null()) layer->queue_free();
  menu_layer_.reset();
  godot::print("[UI] Leaving main menu phase");
}

}  // namespace kest::client::ui
