// Ship visuals under a "Ships" node of a running tree, set up as the world does.
#pragma once

#include "client/entities/ship_visual.h"
#include "client/entities/target_reticule.h"
#include "engine/scene/node_2d.h"
#include "visual_fixture.h"

namespace kest::client::testing {

class ShipVisualTest : public VisualTest {
 protected:
  void SetUp() override {
    VisualTest::SetUp();
    ships = memnew(godot::Node2D);
    ships->set_name("Ships");
    root()->add_child(ships);
  }

  // Added under "Ships" first, then set up, as the world does.
  KestShipVisual* ship(const char* def_id = "carrier", bool local = false, int32_t turret_slots = 4, int64_t team = 1) {
    auto* visual = memnew(KestShipVisual);
    ships->add_child(visual);
    visual->setup(7, "Pilot", team, def_id, 100, 50, local, 200, 100, 10, turret_slots);
    return visual;
  }

  static godot::Color reticule_color(const KestShipVisual* visual) {
    return visual->get_target_reticule()->get_reticule_color();
  }

  godot::Node2D* ships = nullptr;
};

}  // namespace kest::client::testing
