/*
 * Runs the user interface as a state machine: _ready sets the first screen, _process updates the
 * current one, and a phase returned by that update is turned into the next screen by make_screen
 * and installed by set_scene. The world may appear late, so a screen can be current before it is
 * entered; scene_entered_ records this, so that leave runs only after enter. The same frame loop
 * moves the camera to the ship and drains the world's chat into the log, which shows only on the
 * flight and docked screens.
 */
#include "client/ui/ui_controller/ui_controller.h"

#include <string>
#include <utility>

#include "client/autoload.h"
#include "client/class_binding.h"
#include "client/engine_text.h"
#include "client/entities/scene_loading.h"
#include "client/hud/chat_log.h"
#include "client/net/socket.h"
#include "client/ui/ui_controller/chat_feed.h"
#include "client/ui/ui_controller/connecting_scene.h"
#include "client/ui/ui_controller/main_menu_scene.h"
#include "client/ui/ui_controller/screen_factory.h"
#include "client/world/account_settings.h"
#include "client/world/kest_world.h"
#include "client/world/requests.h"
#include "engine/core/error_macros.h"
#include "engine/core/input.h"
#include "engine/scene/camera_2d.h"

namespace kest::client::ui {

using godot::ClassDB;
using godot::Variant;

namespace {

constexpr const char* CHAT_LOG_SCENE = "res://scenes/ui/controls/chat_log.tscn";

KestWorld* world_of(const InstanceHandle<godot::Node>& handle) {
  return godot::Object::cast_to<KestWorld>(handle.get_or_null());
}

}  // namespace

std::unique_ptr<UiScene> make_screen(UiPhase phase, const MenuServers& servers) {
  switch (phase) {
    case UiPhase::MainMenu: return std::make_unique<MainMenuScene>(servers);
    case UiPhase::Connecting: return std::make_unique<ConnectingScene>();
    case UiPhase::Undocked: return make_undocked_scene();
    case UiPhase::Docked: return make_docked_scene();
  }
  // Reached only by a value outside the four phases; set_scene then holds no screen and
  // update_screen does nothing.
  return nullptr;
}

KestUiController::~KestUiController() = default;

// Copies the properties at each call, so a later change reaches only the screens made after it.
MenuServers KestUiController::menu_servers() const {
  return MenuServers{auth_host, auth_port, game_host, game_port, zone_id};
}

hud::KestChatLog* KestUiController::chat_log() const {
  return godot::Object::cast_to<hud::KestChatLog>(chat_log_.get_or_null());
}

void KestUiController::look_up_world() { world_ = autoload_as<KestWorld>(*this, "World"); }

void KestUiController::create_chat_layer() {
  godot::Node* root = instantiate_scene(CHAT_LOG_SCENE);
  if (root == nullptr) {
    ERR_PRINT("[UI] Failed to load chat_log.tscn");
    return;
  }
  auto* log = godot::Object::cast_to<hud::KestChatLog>(root);
  if (log == nullptr) broken_scene(root, CHAT_LOG_SCENE, "its root", root, "KestChatLog");
  log->set_anchors_preset(godot::Control::PRESET_BOTTOM_LEFT, false);
  // Set while the log is outside the tree and has no parent rectangle, so -148 counts from the
  // bottom-left anchor: the log's top edge lies 148 units above the bottom of the screen.
  log->set_position(godot::Vector2(226.0f, -148.0f), false);
  log->set_custom_minimum_size(godot::Vector2(300.0f, 120.0f));
  auto* layer = memnew(godot::CanvasLayer);
  layer->set_layer(10);
  // Hidden to agree with chat_visible_, which starts false; show_chat_for compares only that flag,
  // so the two must change together.
  layer->set_visible(false);
  layer->add_child(log);
  add_child(layer);
  chat_layer_ = layer;
  chat_log_ = log;
}

void KestUiController::_ready() {
  look_up_world();
  create_chat_layer();
  if (test_mode) {
    start_test_mode();
  } else {
    set_scene(make_screen(UiPhase::MainMenu, menu_servers()));
  }
}

void KestUiController::start_test_mode() {
  // The user name alone decides the account's origin: with a configured password but no user name,
  // the account still counts as generated.
  const bool generated = test_username.is_empty();
  const std::string name = generated ? world::generated_account_name() : to_text(test_username);
  const std::string password = test_password.is_empty() ? world::generated_account_password() : to_text(test_password);
  // Credentials and flags go into the world before the socket is told to connect, so they are in
  // place when the auth server answers.
  if (KestWorld* world = world_of(world_)) {
    world->set_auth_credentials(godot::String(name), godot::String(password), zone_id, game_host, game_port);
    world->with_record("KestUiController test mode", [generated](world::WorldRecord& record) {
      record.scripted_auth = true;
      record.auto_zone_join = true;
      record.account_origin = generated ? world::AccountOrigin::Generated : world::AccountOrigin::Configured;
    });
  }
  if (auto* socket = autoload_as<net::KestNetworkSocket>(*this, "NetworkSocket")) {
    socket->connect_auth(auth_host, auth_port);
  }
  set_scene(make_screen(UiPhase::Connecting, menu_servers()));
}

void KestUiController::set_scene(std::unique_ptr<UiScene> scene) {
  // The old screen is taken out and its flag cleared before it leaves, and it is destroyed before
  // the new one enters. Its nodes are freed deferred, so they can still exist while the new screen
  // builds its own.
  std::unique_ptr<UiScene> old = std::move(current_scene_);
  const bool old_entered = std::exchange(scene_entered_, false);
  // A screen that never entered built nothing, so it has nothing to leave.
  if (old != nullptr && old_entered) old->leave(this);
  old.reset();
  current_scene_ = std::move(scene);
  if (KestWorld* world = world_of(world_); world != nullptr && current_scene_ != nullptr) {
    current_scene_->enter(this, world);
    scene_entered_ = true;
  }
}

void KestUiController::_process(double delta) {
  look_up_world();
  const bool has_world = world_of(world_) != nullptr;
  if (has_world) {
    follow_local_ship();
    feed_chat();
  }
  // Opening the chat input needs no world, so this runs without one. The screen comes last, so a
  // switch that reveals the chat lets the key work from the next frame on.
  handle_chat_focus();
  if (has_world) update_screen(static_cast<float>(delta));
}

// Relies on _process having found a world, since the result of world_of is used unchecked. While
// no ship is in the tree, the camera stays where it was.
void KestUiController::follow_local_ship() {
  auto* camera = godot::Object::cast_to<godot::Camera2D>(get_node_or_null(godot::NodePath("Camera2D")));
  if (camera == nullptr) return;
  const Variant node = world_of(world_)->get_local_ship_node();
  auto* ship = godot::Object::cast_to<godot::Node2D>(static_cast<godot::Object*>(node));
  if (ship == nullptr || !ship->is_inside_tree()) return;
  camera->set_position(ship->get_position());
}

void KestUiController::feed_chat() {
  KestWorld* world = world_of(world_);
  // Drained with or without a chat log, so the inboxes never grow unread.
  ChatInboxes inboxes = world->with_record("KestUiController chat feed", [](world::WorldRecord& record) {
    return ChatInboxes{world::drain_chat_lines(record), world::drain_server_texts(record),
                       world::drain_system_notices(record)};
  });
  hud::KestChatLog* log = chat_log();
  if (log == nullptr) return;
  const auto name_of = [world](std::uint64_t id) { return to_text(world->player_name(static_cast<int64_t>(id))); };
  for (const ChatRow& row : chat_rows(inboxes, name_of)) {
    log->add_message(godot::String(row.sender), godot::String(row.text), row.style.color, row.style.bold);
  }
}

void KestUiController::handle_chat_focus() {
  hud::KestChatLog* log = chat_log();
  if (log == nullptr) return;
  // The flag costs one frame: it is cleared and the focus key ignored, so a press in that same
  // frame does not open the input again.
  if (log->get_unfocused_last_frame()) {
    log->set_unfocused_last_frame(false);
    return;
  }
  if (chat_visible_ && godot::Input::get_singleton()->is_action_just_pressed("ui_chat_focus") &&
      !log->is_chat_focused()) {
    log->start_input();
  }
}

void KestUiController::update_screen(float delta) {
  if (current_scene_ == nullptr) return;
  KestWorld* world = world_of(world_);
  // A screen set before the world existed is entered before its first update.
  if (!scene_entered_) {
    current_scene_->enter(this, world);
    scene_entered_ = true;
  }
  const std::optional<UiPhase> phase = current_scene_->update(delta, world);
  if (!phase) return;
  // The switch waits until update has returned, because set_scene destroys the screen that was
  // running it.
  set_scene(make_screen(*phase, menu_servers()));
  show_chat_for(*phase);
}

void KestUiController::show_chat_for(UiPhase phase) {
  const bool wanted = phase == UiPhase::Undocked || phase == UiPhase::Docked;
  godot::CanvasLayer* layer = chat_layer_.get_or_null();
  // From Undocked to Docked the wanted state is already shown, so nothing is touched. Without a
  // layer the flag stays false, which also keeps handle_chat_focus from opening the input.
  if (wanted == chat_visible_ || layer == nullptr) return;
  layer->set_visible(wanted);
  chat_visible_ = wanted;
}

void KestUiController::e2e_configure(const godot::String& auth_host, int64_t auth_port, const godot::String& game_host,
                                     int64_t game_port, const godot::String& username, const godot::String& password,
                                     const godot::String& ship_def, int64_t zone_id) {
  // Makes _ready take the test branch; _ready reads the flag just once, so setting it later starts
  // nothing.
  this->test_mode = true;
  this->auth_host = auth_host;
  this->auth_port = auth_port;
  this->game_host = game_host;
  this->game_port = game_port;
  test_username = username;
  test_password = password;
  test_ship_def = ship_def;
  this->zone_id = zone_id;
}

void KestUiController::_bind_methods() {
  using godot::PropertyInfo;
  ClassDB::bind_method(D_METHOD("e2e_configure", "auth_host", "auth_port", "game_host", "game_port", "username",
                                "password", "ship_def", "zone_id"),
                       &KestUiController::e2e_configure);
  const godot::StringName& self = get_class_static();
  using C = KestUiController;
  // Saved scenes store values under these property names, so renaming one loses what was saved.
  bind_property(self, PropertyInfo(Variant::BOOL, "test_mode"), &C::set_test_mode, &C::get_test_mode);
  bind_property(self, PropertyInfo(Variant::STRING, "auth_host"), &C::set_auth_host, &C::get_auth_host);
  bind_property(self, PropertyInfo(Variant::INT, "auth_port"), &C::set_auth_port, &C::get_auth_port);
  bind_property(self, PropertyInfo(Variant::STRING, "game_host"), &C::set_game_host, &C::get_game_host);
  bind_property(self, PropertyInfo(Variant::INT, "game_port"), &C::set_game_port, &C::get_game_port);
  bind_property(self, PropertyInfo(Variant::STRING, "test_username"), &C::set_test_username, &C::get_test_username);
  bind_property(self, PropertyInfo(Variant::STRING, "test_password"), &C::set_test_password, &C::get_test_password);
  bind_property(self, PropertyInfo(Variant::STRING, "test_ship_def"), &C::set_test_ship_def, &C::get_test_ship_def);
  bind_property(self, PropertyInfo(Variant::INT, "zone_id"), &C::set_zone_id, &C::get_zone_id);
}

ClassDocumentation KestUiController::class_documentation() {
  return {KEST_CLASS_DOC(KestUiController,
                         "Top-level UI orchestrator. Owns the current [code]UiScene[/code] and delegates "
                         "to it. Zero game logic — just owns the scene lifecycle."),
          {{"e2e_configure",
            "Programmatic configuration entry-point (used by the e2e harness BEFORE the node is added to "
            "the tree). Must be called before [code]_ready()[/code], i.e. before [code]add_child()[/code]."}}};
}

}  // namespace kest::client::ui
