// The main menu screen: the game project's main menu widget on a canvas
// layer, its four request signals wired to a MenuSignalHandler, the auth
// connection, and every frame what the world has learnt from the auth server
// handed to the widget. It moves on to the docked or the flight screen as
// soon as the world has a local player.
#pragma once

#include <cstdint>
#include <optional>

#include "client/ui/ui_controller/ui_scene.h"
#include "engine/object/object_handle.h"
#include "engine/scene/canvas_layer.h"
#include "engine/variant/string.h"

namespace kest::client::ui {

class KestMainMenu;
class MenuSignalHandler;

// The servers and zone the controller's properties named when the screen
// was built.
struct MenuServers {
  godot::String auth_host;
  int64_t auth_port = 0;
  godot::String game_host;
  int64_t game_port = 0;
  int64_t zone_id = 0;
};

// How long the screen waits before it connects again after losing the auth
// server: 1 s, doubled after every loss up to 8 s, back to 1 s once a login
// has been accepted.
class ReconnectBackOff {
 public:
  static constexpr float FIRST_DELAY = 1.0f;
  static constexpr float LONGEST_DELAY = 8.0f;

  // The connection was lost: the wait starts.
  void lost();
  // Whether the wait is over in this frame (then it ends).
  bool due(float delta);
  void connection_proved() { next_delay_ = FIRST_DELAY; }
  bool waiting() const { return remaining_.has_value(); }

 private:
  float next_delay_ = FIRST_DELAY;
  std::optional<float> remaining_;
};

class MainMenuScene : public UiScene {
 public:
  explicit MainMenuScene(MenuServers servers) : servers_(std::move(servers)) {}

  void enter(godot::Node* owner, KestWorld* world) override;
  void leave(godot::Node* owner) override;
  std::optional<UiPhase> update(float delta, KestWorld* world) override;

  bool auth_connect_sent() const { return auth_connect_sent_; }
  KestMainMenu* main_menu() const;

 private:
  void connect_auth(const godot::Node& from);

  godot::ObjectHandle<godot::CanvasLayer> menu_layer_;
  godot::ObjectHandle<godot::Node> main_menu_;
  godot::ObjectHandle<godot::Node> signal_handler_;
  MenuServers servers_;
  bool auth_connect_sent_ = false;
  ReconnectBackOff back_off_;
};

}  // namespace kest::client::ui
