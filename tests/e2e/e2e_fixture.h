// The client's autoloads under the root of a running scene tree, a scenario
// file written for the test and named by KEST_E2E_CONFIG, and a context for
// stepping scenarios directly against the real world node.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../client/entities/visual_fixture.h"
#include "client/e2e/kest_e2e_scenario.h"
#include "client/e2e/scenario.h"
#include "client/net/auth_bridge.h"
#include "client/net/game_bridge.h"
#include "client/net/socket.h"
#include "client/ui/ui_controller/ui_controller.h"
#include "client/world/kest_world.h"
#include "engine/core/os.h"

namespace kest::client::testing {

class E2eTest : public VisualTest {
 protected:
  void SetUp() override {
    VisualTest::SetUp();
    socket = add<net::KestNetworkSocket>("NetworkSocket");
    auth_bridge = add<net::KestAuthBridge>("AuthBridge");
    game_bridge = add<net::KestGameBridge>("GameBridge");
    world = add<KestWorld>("World");
  }
  void TearDown() override {
    godot::OS::get_singleton()->unset_environment("KEST_E2E_CONFIG");
    if (!config_path_.empty()) std::filesystem::remove(config_path_);
    VisualTest::TearDown();
  }

  template <class T>
  T* add(const char* name) {
    T* node = memnew(T);
    node->set_name(name);
    root()->add_child(node);
    return node;
  }

  // Writes `text` as the scenario file and names it in the environment.
  std::string write_config(const std::string& text) {
    config_path_ = (std::filesystem::temp_directory_path() /
                    ("kest_e2e_" + std::to_string(::getpid()) + "_" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json"))
                       .string();
    std::ofstream(config_path_) << text;
    godot::OS::get_singleton()->set_environment("KEST_E2E_CONFIG", godot::String(config_path_));
    return config_path_;
  }

  e2e::ScenarioContext context(float elapsed, float dt, std::string_view actor_username = {}) {
    return e2e::ScenarioContext{.role = "actor",
                                .actor_username = actor_username,
                                .world = *world,
                                .game_bridge = *game_bridge,
                                .auth_bridge = *auth_bridge,
                                .network_socket = *socket,
                                .zone_id = 200,
                                .elapsed = elapsed,
                                .dt = dt};
  }

  // A flying ship of `id`, "human_scout", at (x, y).
  void add_flying_ship(int64_t id, float x = 0.0f, float y = 0.0f) {
    world->call("add_ship", id, godot::String("pilot" + std::to_string(id)), x, y, 1, godot::String("human_scout"),
                0.0f);
  }

  std::size_t prints(std::string_view part) const { return log_.count(godot::LogKind::PRINT, part); }

  net::KestNetworkSocket* socket = nullptr;
  net::KestAuthBridge* auth_bridge = nullptr;
  net::KestGameBridge* game_bridge = nullptr;
  KestWorld* world = nullptr;

 private:
  std::string config_path_;
};

}  // namespace kest::client::testing
