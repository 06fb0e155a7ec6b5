// The turret visuals of a ship or a station: all shown when one of them
// fires, all hidden again once the show time after the last shot runs out.
#pragma once

#include <vector>

#include "client/instance_handle.h"
#include "engine/scene/node_2d.h"

namespace kest::client {

using TurretVisuals = std::vector<InstanceHandle<godot::Node2D>>;

// Every turret that is still there.
void set_turrets_visible(const TurretVisuals& turrets, bool visible);

// Counts `show_timer` down by `delta` while it runs and hides every turret
// in the frame it runs out; nothing while it does not run.
void count_down_turret_show(float& show_timer, const TurretVisuals& turrets, float delta);

}  // namespace kest::client
