// The extension library of the host's test projects: the library's own
// start-up, plus a test autoload that quits the game with code 7 at its
// third frame, one whose bound method reaches a failing lookup of the game
// core, one that drives the login road against servers named by the
// environment, and an entry for a library that needs a far newer engine.
#include <cstdlib>
#include <string>

#include "client/entry/library_start.h"
#include "client/entry/register_class.h"
#include "client/net/socket.h"
#include "client/world/kest_world.h"
#include "core/def/registry.h"
#include "engine/core/utility_functions.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_tree.h"
#include "project/scenes/project_scenes.h"

namespace kest::host::testing {

class KestTestQuitter : public godot::Node {
  GDCLASS(KestTestQuitter, godot::Node)

 public:
  static constexpr int quit_frame = 3;
  static constexpr int exit_code = 7;

  void _ready() override { godot::print("[quitter] ", get_name(), " ready"); }

  void _process(double delta) override {
    ++frames_;
    godot::print("[quitter] ", get_name(), " frame ", frames_, " delta ", delta);
    if (frames_ == quit_frame) get_tree()->quit(exit_code);
  }

 protected:
  static void _bind_methods() {}

 private:
  int64_t frames_ = 0;
};

KEST_REGISTER_CLASS(KestTestQuitter, godot::Node, "");

class KestTestCoreFault : public godot::Node {
  GDCLASS(KestTestCoreFault, godot::Node)

 public:
  void _process(double) override {
    call("look_up_ship", "no_such_ship");
    godot::print("[core_fault] the frame goes on after the failed call");
  }

  void look_up_ship(const godot::String& id) {
    static const core::DefRegistry definitions;
    godot::print("[core_fault] ", definitions.get_ship(id.str()).name.c_str());
  }

 protected:
  static void _bind_methods() {
    godot::ClassDB::bind_method(D_METHOD("look_up_ship", "id"), &KestTestCoreFault::look_up_ship);
  }
};

KEST_REGISTER_CLASS(KestTestCoreFault, godot::Node, "");

// The test mode's login road without its screens: credentials and the
// servers' ports from KEST_ROAD_AUTH_PORT and KEST_ROAD_ZONE_PORT, scripted
// sign-up and zone join, one progress line per step reached; quits with 0
// once the zone has welcomed the player and sent its first messages (or
// leaves that to a View autoload beside it), with 1 when the road stops short.
class KestTestLoginRoad : public godot::Node {
  GDCLASS(KestTestLoginRoad, godot::Node)

 public:
  static constexpr int frame_limit = 600;

  void _process(double) override {
    auto* world = Object::cast_to<client::KestWorld>(get_node_or_null("/root/World"));
    auto* socket = Object::cast_to<client::net::KestNetworkSocket>(get_node_or_null("/root/NetworkSocket"));
    if (world == nullptr || socket == nullptr) return get_tree()->quit(1);
    if (frames_++ == 0) return start(*world, *socket);
    const auto& record = world->record();
    checked_ = 0;
    step(record.auth_connected, "connected to the auth server");
    step(record.login_ok_notice, "logged in, funds " + std::to_string(record.funds));
    step(!record.zone_token.empty(), "zone token received for zone " + std::to_string(record.zone_id));
    step(record.game_connected, "connected to the zone server");
    step(record.client_state.local_player_id.has_value() && record.server_loadout.has_value(),
         "joined the zone as player " + std::to_string(world->get_local_player_id()));
    if (reported_ == 5) {
      godot::print("[road] the world holds ", world->ship_count(), " ship(s), map size ", world->map_size());
      if (get_node_or_null("/root/View") != nullptr) return set_process(false);  // the view quits once it has shown
      return get_tree()->quit(0);
    }
    if (frames_ > frame_limit) {
      godot::print("[road] stopped short after ", reported_, " of 5 steps");
      get_tree()->quit(1);
    }
  }

 protected:
  static void _bind_methods() {}

 private:
  static int64_t port(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::atoll(value) : 0;
  }
  void start(client::KestWorld& world, client::net::KestNetworkSocket& socket) {
    project::register_project_scenes();  // the ship and effect scenes the world instances
    world.set_auth_credentials("demo_pilot", "demo_password", 1, "127.0.0.1", port("KEST_ROAD_ZONE_PORT"));
    world.with_record("road", [](client::world::WorldRecord& record) {
      record.scripted_auth = true;
      record.auto_zone_join = true;
    });
    godot::print("[road] signing up demo_pilot at 127.0.0.1:", port("KEST_ROAD_AUTH_PORT"));
    socket.connect_auth("127.0.0.1", port("KEST_ROAD_AUTH_PORT"));
  }
  // Prints the line of the next step once it is reached.
  void step(bool reached, const std::string& line) {
    if (++checked_ != reported_ + 1 || !reached) return;
    reported_ = checked_;
    godot::print(godot::String(("[road] " + line).c_str()));
  }

  int64_t frames_ = 0;
  int checked_ = 0;
  int reported_ = 0;
};

KEST_REGISTER_CLASS(KestTestLoginRoad, godot::Node, "");

}  // namespace kest::host::testing

extern "C" __attribute__((visibility("default"))) KestBool kest_test_init(KestInterfaceGetProcAddress get_proc_address,
                                                                          KestLibraryToken library,
                                                                          KestInitialization* r_initialization) {
  return kest::client::start_library(get_proc_address, library, r_initialization);
}

extern "C" __attribute__((visibility("default"))) KestBool kest_test_future_init(
    KestInterfaceGetProcAddress get_proc_address, KestLibraryToken library, KestInitialization* r_initialization) {
  return kest::client::start_library(get_proc_address, library, r_initialization, {99, 0, 0});
}
