// The game project's end-to-end test scene: a KestE2EScenario node alone,
// which runs the scenario named by KEST_E2E_CONFIG beside the autoloads.
#pragma once

namespace kest::project {

inline constexpr const char* E2E_TEST_SCENE_PATH = "res://scenes/e2e/e2e_test.tscn";

void register_e2e_test_scene();

}  // namespace kest::project
