// KestE2EScenario through the engine: ready's failures and their texts, the
// step's verdicts, the exit code and the quit request.
#include <gtest/gtest.h>

#include "client/e2e/kest_e2e_scenario.h"
#include "client/ui/ui_controller/ui_controller.h"
#include "e2e_fixture.h"
#include "engine/resources/packed_scene.h"
#include "engine/resources/resource_loader.h"
#include "project/scenes/e2e_test_scene.h"

namespace kest::client::testing {
namespace {

using e2e::KestE2EScenario;

// Runs the KestE2EScenario node in a scene tree and judges it by its log lines, exit code and quit
// request. Adding the node to the root runs its ready, which reads the scenario file, looks up the
// autoloads from E2eTest and adds the UI controller as a child, so a test must prepare the file
// and the autoloads before start_harness. Afterwards a stub scenario can be put in with
// set_scenario and the node stepped directly or by a frame of the tree. The first verdict settles
// the node.
class PassAtOnce : public e2e::Scenario {
 public:
  e2e::StepOutcome step(const e2e::ScenarioContext&) override {
    ++steps;
    return e2e::pass();
  }
  int steps = 0;
};

class FailWith : public e2e::Scenario {
 public:
  // The text holds colons, the separator of the verdict line, and quotes.
  e2e::StepOutcome step(const e2e::ScenarioContext&) override { return e2e::fail("phase 3: bank0='' err=''"); }
};

class HarnessNodeTest : public E2eTest {
 protected:
  // The root owns the node once it is added; a test that takes it out again must delete it.
  KestE2EScenario* start_harness() {
    harness = memnew(KestE2EScenario);
    root()->add_child(harness);
    return harness;
  }
  KestE2EScenario* harness = nullptr;
};

TEST_F(HarnessNodeTest, ReadyFailuresPrintOneVerdictAndQuitWithOneOnTheFirstFrame) {
  struct Case {
    const char* config;  // null: the variable is unset
    // Matched as part of a line, so the config cases can leave out the path, which changes with
    // the process and the test.
    std::string expected;
  };
  // The first three have no test id because no file could be read. A number, an empty string and a
  // missing key give the same scenario_id verdict, and ids are case-sensitive: "Smoke" is unknown
  // while "smoke" runs.
  const Case cases[] = {
      {nullptr, "TEST_FAIL::KEST_E2E_CONFIG env var not set"},
      {"[1, 2]", "TEST_FAIL::unable to read config at "},
      {"not json", "TEST_FAIL::unable to read config at "},
      {R"({"test_id": "t1", "scenario_id": 5})", "TEST_FAIL:t1:scenario_id missing from config"},
      {R"({"test_id": "t1", "scenario_id": ""})", "TEST_FAIL:t1:scenario_id missing from config"},
      {R"({"test_id": "t1"})", "TEST_FAIL:t1:scenario_id missing from config"},
      {R"({"test_id": "t1", "scenario_id": "Smoke"})", "TEST_FAIL:t1:unknown scenario_id: Smoke"},
  };
  for (const auto& c : cases) {
    // The log and the variable are reset so that the counts and the null case do not see the
    // previous round.
    log_.clear();
    godot::OS::get_singleton()->unset_environment("KEST_E2E_CONFIG");
    if (c.config != nullptr) write_config(c.config);
    start_harness();
    EXPECT_EQ(prints(c.expected), 1u) << c.expected;
    // Counts passes and fails together, so a second verdict of either kind would show.
    EXPECT_EQ(prints("TEST_"), 1u) << c.expected;
    EXPECT_TRUE(harness->settled());
    EXPECT_EQ(harness->get_child_count(), 0) << "no controller after a failed ready";
    // Ready itself does not end the run; the next step does, by returning true.
    EXPECT_TRUE(harness->step(0.1f));
    EXPECT_EQ(harness->exit_code(), 1);
    // Taken out and deleted so that the next round starts without an old harness in the tree.
    root()->remove_child(harness);
    memdelete(harness);
  }
}

TEST_F(HarnessNodeTest, AFailedReadyAsksTheEngineToQuitWithOneOnTheFirstFrame) {
  start_harness();
  // The true from step travels through the tree: process_frame reports the quit, and the tree
  // holds the exit code.
  EXPECT_TRUE(tree_->process_frame(1.0 / 60.0));
  EXPECT_EQ(tree_->get_exit_code(), 1);
}

TEST_F(HarnessNodeTest, AMissingFileNamesItsPath) {
  godot::OS::get_singleton()->set_environment("KEST_E2E_CONFIG", "/nonexistent/kest/e2e.json");
  start_harness();
  EXPECT_EQ(prints("TEST_FAIL::unable to read config at /nonexistent/kest/e2e.json"), 1u);
}

TEST_F(HarnessNodeTest, AMissingAutoloadFailsAfterAllFourAreLookedUp) {
  // Autoloads are found by node name, so a renamed one counts as missing. This has to happen
  // before ready looks them up.
  socket->set_name("NotTheSocket");
  write_config(R"({"test_id": "t2", "scenario_id": "smoke"})");
  start_harness();
  EXPECT_EQ(prints("TEST_FAIL:t2:one or more autoloads missing"), 1u);
  EXPECT_EQ(harness->get_child_count(), 0);
  EXPECT_EQ(harness->exit_code(), 1);
}

TEST_F(HarnessNodeTest, StepBeforeReadyFailsOnTheMissingAutoloads) {
  // Never added to the tree, so its ready does not run and its autoload pointers are not filled.
  KestE2EScenario* loose = memnew(KestE2EScenario);
  // The code is 1 before any verdict, so a run that ends without a pass counts as failed.
  EXPECT_EQ(loose->exit_code(), 1);
  // Called by name to check that the method is bound for the engine too.
  EXPECT_TRUE(loose->call("step", 0.5).operator bool());
  EXPECT_EQ(prints("TEST_FAIL::autoloads unavailable at step time"), 1u);
  EXPECT_TRUE(loose->step(0.5f));
  EXPECT_EQ(prints("TEST_FAIL"), 1u) << "a settled harness prints nothing more";
  // The first step added its 0.5 before it failed; the second returned before adding anything.
  EXPECT_EQ(loose->elapsed(), 0.5f) << "a settled harness adds no time";
  memdelete(loose);
}

TEST_F(HarnessNodeTest, APassIsPrintedOnceAndTheExitCodeStaysZero) {
  write_config(R"({"test_id": "t3", "scenario_id": "smoke"})");
  start_harness();
  auto scenario = std::make_unique<PassAtOnce>();
  // Taken before the move, since set_scenario takes ownership. It stays usable while the harness
  // keeps the scenario.
  PassAtOnce* seen = scenario.get();
  harness->set_scenario(std::move(scenario));
  log_.clear();
  EXPECT_TRUE(harness->step(0.25f));
  // Still asks to quit, but neither prints again nor steps the scenario, as the counts below show.
  EXPECT_TRUE(harness->step(0.25f));
  EXPECT_EQ(prints("TEST_PASS:t3"), 1u);
  EXPECT_EQ(seen->steps, 1);
  EXPECT_EQ(harness->exit_code(), 0);
  EXPECT_EQ(harness->call("exit_code").operator int64_t(), 0);
}

TEST_F(HarnessNodeTest, AFailTextWithColonsIsPrintedUnchanged) {
  write_config(R"({"test_id": "t4", "scenario_id": "smoke"})");
  start_harness();
  harness->set_scenario(std::make_unique<FailWith>());
  log_.clear();
  // A frame of the tree instead of a direct step, so the verdict's exit code also reaches the
  // tree.
  EXPECT_TRUE(tree_->process_frame(0.5));
  EXPECT_EQ(prints("TEST_FAIL:t4:phase 3: bank0='' err=''"), 1u);
  EXPECT_EQ(tree_->get_exit_code(), 1);
}

TEST_F(HarnessNodeTest, FileValuesReachTheFieldsAndTheContext) {
  write_config(R"({"test_id": "t5", "scenario_id": "0001-observer", "role": "observer",
                   "actor_username": "pilot_a", "zone_id": -1})");
  start_harness();
  EXPECT_EQ(harness->test_id(), "t5");
  EXPECT_EQ(harness->scenario_id(), "0001-observer");
  EXPECT_EQ(harness->role(), "observer");
  EXPECT_EQ(harness->actor_username(), "pilot_a");
  EXPECT_EQ(harness->zone_id(), -1);
}

TEST_F(HarnessNodeTest, TheControllerChildIsConfiguredFromTheFileBeforeItsReady) {
  write_config(R"({"scenario_id": "smoke", "test_id": "t1"})");
  start_harness();
  ui::KestUiController* controller = harness->ui_controller();
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->get_parent(), harness);
  // Read by property name, which also checks that these properties are registered with the engine.
  EXPECT_TRUE(controller->get("test_mode").operator bool());
  EXPECT_EQ(controller->get("auth_host").operator godot::String(), godot::String("127.0.0.1"));
  EXPECT_EQ(controller->get("auth_port").operator int64_t(), 2125);
  EXPECT_EQ(controller->get("game_host").operator godot::String(), godot::String("127.0.0.1"));
  EXPECT_EQ(controller->get("game_port").operator int64_t(), 2200);
  EXPECT_EQ(controller->get("test_username").operator godot::String(), godot::String(""));
  EXPECT_EQ(controller->get("test_password").operator godot::String(), godot::String(""));
  EXPECT_EQ(controller->get("test_ship_def").operator godot::String(), godot::String("human_hornet"));
  EXPECT_EQ(controller->get("zone_id").operator int64_t(), 200);
  EXPECT_EQ(prints("TEST_"), 0u);
  // The controller begins connecting in its own ready, so values set after add_child would come
  // too late for it.
  EXPECT_EQ(prints("[UI] Entered connecting phase"), 1u) << "the test-mode road started inside add_child";
}

TEST_F(HarnessNodeTest, TheProjectsTestSceneIsTheScenarioNode) {
  const godot::Ref<godot::PackedScene> scene(
      godot::ResourceLoader::get_singleton()->load(project::E2E_TEST_SCENE_PATH));
  ASSERT_TRUE(scene.is_valid());
  godot::Node* node = scene->instantiate();
  ASSERT_NE(godot::Object::cast_to<KestE2EScenario>(node), nullptr);
  // Adding the instance runs its ready. No file is named in this test, so the known failure line
  // shows that the scene's node is the working harness.
  root()->add_child(node);
  EXPECT_EQ(prints("TEST_FAIL::KEST_E2E_CONFIG env var not set"), 1u);
}

}  // namespace
}  // namespace kest::client::testing
