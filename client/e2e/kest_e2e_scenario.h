// KestE2EScenario: the node of a test scene that runs one end-to-end
// scenario. Its ready reads the scenario file named by KEST_E2E_CONFIG,
// builds the scenario, finds the client's autoloads and adds a UI controller
// configured for the test-mode road (sign-up, login, zone join against the
// configured servers); then every frame steps the scenario until it passes or
// fails, prints the verdict line and asks the engine to quit with exit code 0
// (pass) or 1 (fail).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "client/e2e/e2e_config.h"
#include "client/e2e/scenario.h"
#include "client/entry/class_documentation.h"
#include "client/instance_handle.h"
#include "engine/scene/node_2d.h"

namespace kest::client::ui {
class KestUiController;
}

namespace kest::client::e2e {

class KestE2EScenario : public godot::Node2D {
  GDCLASS(KestE2EScenario, godot::Node2D)

 public:
  static ClassDocumentation class_documentation();
  KestE2EScenario();
  ~KestE2EScenario() override;

  void _ready() override;
  void _process(double delta) override;

  // Answers whether the test is settled (passed or failed).
  bool step(float dt);
  int32_t exit_code() const { return exit_code_; }

  const std::string& test_id() const { return config_.test_id; }
  const std::string& scenario_id() const { return config_.scenario_id; }
  const std::string& role() const { return config_.role; }
  const std::string& actor_username() const { return config_.actor_username; }
  int64_t zone_id() const { return config_.zone_id; }
  float elapsed() const { return elapsed_; }
  bool settled() const { return settled_; }
  // Null before ready created it, or once freed.
  ui::KestUiController* ui_controller() const { return ui_controller_.get_or_null(); }
  // Tests give the harness a scenario of their own in place of ready's.
  void set_scenario(std::unique_ptr<Scenario> scenario);

 protected:
  static void _bind_methods();

 private:
  void fail(const std::string& text);
  // Ready's autoload lookup; false once it has failed.
  bool find_autoloads();
  void add_controller(const ControllerConfig& config);

  InstanceHandle<KestWorld> world_;
  InstanceHandle<net::KestGameBridge> game_bridge_;
  InstanceHandle<net::KestAuthBridge> auth_bridge_;
  InstanceHandle<net::KestNetworkSocket> network_socket_;
  InstanceHandle<ui::KestUiController> ui_controller_;
  ScenarioConfig config_;  // as ready read it from the scenario file
  std::unique_ptr<Scenario> scenario_;
  float elapsed_ = 0.0f;
  int32_t exit_code_ = 1;
  bool settled_ = false;
};

}  // namespace kest::client::e2e
