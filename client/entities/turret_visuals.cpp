/*
 * Shows or hides a group of turret nodes through handles, skipping those whose node is gone.
 */
#include "client/entities/turret_visuals.h"

namespace kest::client {

void set_turrets_visible(const TurretVisuals& turrets, bool visible) {
  for (const InstanceHandle<godot::Node2D>& turret : turrets) {
    if (godot::Node2D* node = turret.get_or_null()) node->set_visible(visible);
  }
}

void count_down_turret_show(float& show_timer, const TurretVisuals& turrets, float delta) {
  // A timer at or below zero is not running; returning here keeps later frames from hiding the
  // turrets again.
  if (show_timer <= 0.0f) return;
  show_timer -= delta;
  if (show_timer > 0.0f) return;
  set_turrets_visible(turrets, false);
}

}  // namespace kest::client
