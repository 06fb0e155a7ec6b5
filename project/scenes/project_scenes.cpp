/*
 * Gathers the separate registration functions into one call, so that a new group of scenes needs
 * just a line here to reach the resource loader.
 */
#include "project/scenes/project_scenes.h"

#include "project/scenes/e2e_test_scene.h"
#include "project/scenes/entity_scenes.h"
#include "project/scenes/game_ui_scene.h"
#include "project/scenes/hud_resources.h"
#include "project/scenes/trade_scene.h"
#include "project/scenes/ui_scenes.h"

namespace kest::project {

void register_project_scenes() {
  register_entity_scenes();
  register_hud_resources();
  register_game_ui_scene();
  register_ui_scenes();
  register_trade_scene();
  register_e2e_test_scene();
}

}  // namespace kest::project
