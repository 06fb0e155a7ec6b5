// KestUiController: the top of the user interface. It owns the current
// screen and forwards the frame to it, switches to the screen the current
// one asks for, feeds the chat log from the world's inboxes, opens the chat
// input on "ui_chat_focus", keeps its "Camera2D" child on the local ship, and
// in test mode starts the world's automatic sign-up, login and zone join.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "client/ui/ui_controller/main_menu_scene.h"
#include "client/ui/ui_controller/ui_scene.h"
#include "engine/object/object_handle.h"
#include "engine/scene/canvas_layer.h"
#include "engine/scene/node_2d.h"
#include "engine/variant/string.h"

namespace kest::client::hud {
class KestChatLog;
}

namespace kest::client::ui {

// The default host of both servers: a reserved name, so that nothing is sent
// anywhere until a deployment configures its own.
inline constexpr const char* DEFAULT_SERVER_HOST = "play.kest.example";

// The screen of a phase, in its initial state; the main menu takes the
// servers and zone given.
std::unique_ptr<UiScene> make_screen(UiPhase phase, const MenuServers& servers);

class KestUiController : public godot::Node2D {
  GDCLASS(KestUiController, godot::Node2D)

 public:
  KestUiController() = default;
  ~KestUiController() override;

  void _ready() override;
  void _process(double delta) override;

  void e2e_configure(const godot::String& auth_host, int64_t auth_port, const godot::String& game_host,
                     int64_t game_port, const godot::String& username, const godot::String& password,
                     const godot::String& ship_def, int64_t zone_id);

  // The servers and zone the properties name now.
  MenuServers menu_servers() const;
  // For tests: what the controller holds.
  UiScene* current_scene() const { return current_scene_.get(); }
  bool chat_visible() const { return chat_visible_; }
  godot::CanvasLayer* chat_layer() const { return chat_layer_.get_or_null(); }
  hud::KestChatLog* chat_log() const;

  // Replaces the current screen: the old one leaves first; the new one is
  // entered now when the world is known, else once it appears.
  void set_scene(std::unique_ptr<UiScene> scene);

 protected:
  static void _bind_methods();

 private:
  void look_up_world();
  void create_chat_layer();
  void start_test_mode();
  void follow_local_ship();
  void feed_chat();
  void handle_chat_focus();
  void update_screen(float delta);
  void show_chat_for(UiPhase phase);

  // The properties, bound by these names.
  bool test_mode = false;
  godot::String auth_host = DEFAULT_SERVER_HOST;
  int64_t auth_port = 2125;
  godot::String game_host = DEFAULT_SERVER_HOST;
  int64_t game_port = 2200;
  godot::String test_username;
  godot::String test_password;
  godot::String test_ship_def = "human_hornet";
  int64_t zone_id = 200;
  // The "World" autoload (a KestWorld), looked up again every frame.
  godot::ObjectHandle<godot::Node> world_;
  godot::ObjectHandle<godot::CanvasLayer> chat_layer_;
  godot::ObjectHandle<godot::Node> chat_log_;
  std::unique_ptr<UiScene> current_scene_;
  // Whether the current screen's enter has run (it waits for the world).
  bool scene_entered_ = false;
  bool chat_visible_ = false;
};

}  // namespace kest::client::ui
