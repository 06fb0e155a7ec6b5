// Station visuals under an "Objects" node of a running tree, set up as the world does.
#pragma once

#include "client/entities/station_visual.h"
#include "client/entities/target_reticule.h"
#include "engine/gui/label.h"
#include "engine/scene/node_2d.h"
#include "engine/scene/sprite_2d.h"
#include "visual_fixture.h"

namespace kest::client::testing {

// Gives station tests a running tree with an "Objects" node and builds stations beneath it. The
// base SetUp runs first because root() is needed to attach that node. station() adds the visual to
// the tree before setup, then sets the team and local player 7, the ID that the kill-on-sight test
// looks for.
class StationVisualTest : public VisualTest {
 protected:
  void SetUp() override {
    VisualTest::SetUp();
    objects = memnew(godot::Node2D);
    objects->set_name("Objects");
    root()->add_child(objects);
  }

  KestStationVisual* station(const char* path = "res://scenes/stations/generic_base2.tscn", int64_t team = 0) {
    auto* visual = memnew(KestStationVisual);
    objects->add_child(visual);
    visual->setup(42, "Outpost", "Starbase", 300, 200, 2, path, 60.0f, 100000.0f);
    visual->set_team(team);
    visual->set_local_player_id(7);
    return visual;
  }

  // Needs a station whose scene supplied a top label, since nothing here checks for null.
  static godot::Color top_colour(const KestStationVisual* visual) {
    return visual->get_top_label()->get_label_settings()->get_font_color();
  }

  godot::Node2D* objects = nullptr;
};

}  // namespace kest::client::testing
