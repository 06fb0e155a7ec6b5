/*
 * Drives one scenario from ready to verdict. Ready is a chain of checks, and the first that misses
 * calls `fail`, which settles the test without throwing, so the next frame's process finds it
 * settled and quits. Otherwise each frame goes through `step`, which resolves the stored handles,
 * hands the scenario a fresh context and turns its outcome into the settled flag, the exit code
 * and the printed verdict. Ready has to come before the first step, since it alone fills the node
 * handles that `step` requires.
 */
#include "client/e2e/kest_e2e_scenario.h"

#include <nlohmann/json.hpp>

#include "client/autoload.h"
#include "client/e2e/harness_lines.h"
#include "client/e2e/scenarios/create_scenario.h"
#include "client/engine_adapter.h"
#include "client/engine_text.h"
#include "client/net/auth_bridge.h"
#include "client/net/game_bridge.h"
#include "client/net/socket.h"
#include "client/ui/ui_controller/ui_controller.h"
#include "client/world/kest_world.h"
#include "engine/core/error_macros.h"
#include "engine/core/os.h"
#include "engine/core/utility_functions.h"
#include "engine/io/file_access.h"
#include "engine/scene/scene_tree.h"

namespace kest::client::e2e {

using godot::ClassDB;
using godot::String;

namespace {

// The autoload named `name` of the tree `from` is in, as a `T`; none when
// absent. A node of another class there is a broken invariant.
template <class T>
InstanceHandle<T> typed_autoload(const godot::Node& from, const char* name) {
  godot::Node* node = autoload(from, name);
  T* typed = godot::Object::cast_to<T>(node);
  // Both an absent node and one of another class make the cast null; only the untyped pointer
  // tells them apart.
  if (node != nullptr && typed == nullptr) {
    engine_adapter::fatal(std::string("the autoload \"") + name + "\" is not a " + to_text(T::get_class_static()));
  }
  return typed;
}

}  // namespace

KestE2EScenario::KestE2EScenario() = default;
KestE2EScenario::~KestE2EScenario() = default;

// Replaces the scenario alone: elapsed time and a verdict already reached stay as they are, so a
// settled test remains settled.
void KestE2EScenario::set_scenario(std::unique_ptr<Scenario> scenario) { scenario_ = std::move(scenario); }

// Only records and prints the failure; quitting is left to `_process`, so this can be called from
// ready as well as from a step.
void KestE2EScenario::fail(const std::string& text) {
  settled_ = true;
  exit_code_ = 1;
  godot::print(String(fail_line(config_.test_id, text)));
}

void KestE2EScenario::_ready() {
  const std::string path = godot::OS::get_singleton()->get_environment("KEST_E2E_CONFIG").utf8().get_data();
  // Until the config has been read the test id is still empty, so failures up to that point print
  // as "TEST_FAIL::" and the text.
  if (path.empty()) return fail("KEST_E2E_CONFIG env var not set");
  const godot::Ref<godot::FileAccess> file = godot::FileAccess::open(String(path), godot::FileAccess::READ);
  if (file.is_null()) return fail("unable to read config at " + path);
  const std::string text = file->get_as_text().utf8().get_data();
  const auto config = parse_config_object(text);
  // A file that opens but holds no JSON object gets the same message as one that cannot be opened.
  if (!config) return fail("unable to read config at " + path);

  config_ = read_scenario_config(*config);
  if (config_.scenario_id.empty()) return fail("scenario_id missing from config");
  auto scenario = create_scenario(config_.scenario_id);
  if (!scenario) return fail("unknown scenario_id: " + config_.scenario_id);
  scenario_ = std::move(scenario);
  // `find_autoloads` has already recorded the failure, so calling `fail` here would print a second
  // verdict.
  if (!find_autoloads()) return;
  add_controller(read_controller_config(*config));
}

bool KestE2EScenario::find_autoloads() {
  world_ = typed_autoload<KestWorld>(*this, "World");
  game_bridge_ = typed_autoload<net::KestGameBridge>(*this, "GameBridge");
  auth_bridge_ = typed_autoload<net::KestAuthBridge>(*this, "AuthBridge");
  network_socket_ = typed_autoload<net::KestNetworkSocket>(*this, "NetworkSocket");
  if (!world_ || !game_bridge_ || !auth_bridge_ || !network_socket_) {
    fail("one or more autoloads missing");
    return false;
  }
  return true;
}

void KestE2EScenario::add_controller(const ControllerConfig& config) {
  auto* controller = memnew(ui::KestUiController);
  // Configured while outside the tree: its ready reads these values once.
  controller->e2e_configure(String(config.auth_host), config.auth_port, String(config.game_host), config.game_port,
                            String(config.username), String(config.password), String(config.test_ship_def),
                            config_.zone_id);
  add_child(controller);
  // The controller belongs to this node as its child; the handle only observes it and reads null
  // once it is freed.
  ui_controller_ = controller;
}

bool KestE2EScenario::step(float dt) {
  // Keeps a settled test from stepping its scenario or printing a verdict again, while still
  // answering true to every later call.
  if (settled_) return true;
  elapsed_ += dt;
  if (auto line = heartbeat_line(config_.scenario_id, config_.role, elapsed_, dt)) godot::print(String(*line));
  // The handles are resolved anew on each step because a node may have been freed since the last
  // one, and a kept raw pointer would then dangle.
  KestWorld* world = world_.get_or_null();
  net::KestGameBridge* game_bridge = game_bridge_.get_or_null();
  net::KestAuthBridge* auth_bridge = auth_bridge_.get_or_null();
  net::KestNetworkSocket* network_socket = network_socket_.get_or_null();
  if (world == nullptr || game_bridge == nullptr || auth_bridge == nullptr || network_socket == nullptr) {
    fail("autoloads unavailable at step time");
    return true;
  }
  // The context borrows the strings in `config_` and the nodes just resolved, so a scenario must
  // not keep it beyond the call.
  const ScenarioContext context{.role = config_.role,
                                .actor_username = config_.actor_username,
                                .world = *world,
                                .game_bridge = *game_bridge,
                                .auth_bridge = *auth_bridge,
                                .network_socket = *network_socket,
                                .zone_id = config_.zone_id,
                                .elapsed = elapsed_,
                                .dt = dt};
  // Ready either stores a scenario or settles the test, so this point is reached without one only
  // after `set_scenario` was given null.
  if (!scenario_) {
    fail("no scenario");
    return true;
  }
  StepOutcome outcome = scenario_->step(context);
  if (std::holds_alternative<outcome::Pending>(outcome)) return false;
  if (std::holds_alternative<outcome::Pass>(outcome)) {
    settled_ = true;
    exit_code_ = 0;
    godot::print(String(pass_line(config_.test_id)));
    return true;
  }
  // Pending and Pass have returned above, so the outcome holds a Fail here.
  fail(std::get<outcome::Fail>(outcome).text);
  return true;
}

void KestE2EScenario::_process(double delta) {
  // The step comes first in the condition, so it runs even outside a tree; the second test guards
  // `get_tree`.
  if (step(static_cast<float>(delta)) && is_inside_tree()) get_tree()->quit(exit_code_);
}

void KestE2EScenario::_bind_methods() {
  ClassDB::bind_method(D_METHOD("step", "dt"), &KestE2EScenario::step);
  ClassDB::bind_method(D_METHOD("exit_code"), &KestE2EScenario::exit_code);
}

ClassDocumentation KestE2EScenario::class_documentation() {
  return {"",
          {{"step",
            "Advance the scenario by [code]dt[/code] seconds. Returns [code]true[/code] once the test is settled "
            "(pass or fail). [code]exit_code[/code] is 0 on pass, 1 on fail."},
           {"exit_code", "Exit code to pass to [code]get_tree().quit()[/code]. 0 = pass, 1 = fail."}}};
}

}  // namespace kest::client::e2e
