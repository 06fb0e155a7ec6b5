/*
 * Registers the end-to-end test scene's path with its two associated names.
 */
#include "project/scenes/e2e_test_scene.h"

#include "project/scenes/scene_registry.h"

namespace kest::project {

void register_e2e_test_scene() { register_scene(E2E_TEST_SCENE_PATH, {"KestE2EScenario", "E2ETest"}); }

}  // namespace kest::project
