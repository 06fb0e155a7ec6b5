// The game UI scene as the game project ships it: every node the docked and
// flight screens look up is there with its class, and each HUD widget finds
// its own scene-unique parts.
#include <gtest/gtest.h>

#include "client/hud/current_info.h"
#include "client/hud/info_bar.h"
#include "client/hud/online_players.h"
#include "client/hud/server_message.h"
#include "client/hud/status_bar.h"
#include "client/hud/target_info.h"
#include "client/ui/ui_controller/game_ui_instance.h"
#include "docked_scene_fixture.h"
#include "engine/gui/rich_text_label.h"

namespace kest::client::testing {
namespace {

using godot::Object;

// Loads the project's game UI through add_game_ui and checks it against what the screens' code
// expects: first the node paths and their classes, then that the widgets work once they are used.
// Both helpers resolve paths from layer, which starts out null, so a test has to assign it and
// assert it before calling them. as gives null for a missing node and for one of the wrong class
// alike, so one check covers both.
class UndockedSceneGameUi : public ScreenTest {
 protected:
  godot::Node* node(const char* path) const { return layer->get_node_or_null(godot::NodePath(path)); }
  template <class T>
  T* as(const char* path) const {
    return Object::cast_to<T>(node(path));
  }
  godot::CanvasLayer* layer = nullptr;
};

TEST_F(UndockedSceneGameUi, EveryNodeTheScreensLookUpIsThereWithItsClass) {
  layer = ui::add_game_ui(*owner);
  ASSERT_NE(layer, nullptr);
  for (const char* control : {"Docked", "Docked/Controls", "Docked/MarginContainer", "Undocked", "Undocked/TopUI",
                              "Undocked/TopUI/RightPadding", "MainMenu"}) {
    EXPECT_NE(as<godot::Control>(control), nullptr) << control;
  }
  for (const char* bar : {"ShieldUI", "EnergyUI", "StructureUI", "VelocityUI"}) {
    const std::string path = std::string("Undocked/TopUI/TopCenter/StatusBarList/") + bar;
    EXPECT_NE(as<hud::KestStatusBar>(path.c_str()), nullptr) << bar;
  }
  EXPECT_NE(as<hud::KestCurrentInfo>("Undocked/TopUI/LeftSide/CurrentInfo"), nullptr);
  EXPECT_NE(as<hud::KestOnlinePlayers>("Undocked/TopUI/LeftSide/OnlinePlayers"), nullptr);
  EXPECT_NE(as<hud::KestInfoBar>("Undocked/BottomUI/InfoBar"), nullptr);
  EXPECT_NE(as<hud::KestTargetInfo>("Undocked/BottomUI/TargetInfo"), nullptr);
  EXPECT_NE(node("Undocked/BottomUI/Radar"), nullptr);
  EXPECT_NE(as<hud::KestServerMessage>("ServerMessage"), nullptr);
  // Catches a scene that has all its nodes but made the engine report an error while loading.
  EXPECT_EQ(log_.count(godot::LogKind::ERROR), 0u);
}

TEST_F(UndockedSceneGameUi, EachWidgetFindsItsOwnParts) {
  layer = ui::add_game_ui(*owner);
  ASSERT_NE(layer, nullptr);
  auto* shield = as<hud::KestStatusBar>("Undocked/TopUI/TopCenter/StatusBarList/ShieldUI");
  ASSERT_NE(shield, nullptr);
  // The test has not set this name, so it must come from the scene, where each status bar is given
  // its own.
  EXPECT_EQ(shield->get_field_name(), godot::String("Shield"));
  shield->set_values(42.0, 100.0, false);
  // The value 42.0 is shown without decimals. "%Value" is a scene-unique name, looked up from the
  // shield bar so that it finds this bar's own label.
  EXPECT_EQ(shield->get_node<godot::Label>("%Value")->get_text(), godot::String("42"));

  auto* info = as<hud::KestCurrentInfo>("Undocked/TopUI/LeftSide/CurrentInfo");
  info->set_player_name("Ace");
  EXPECT_NE(info->get_node<godot::RichTextLabel>("%InfoText")->get_text().str().find("Ace"), std::string::npos);

  auto* bar = as<hud::KestInfoBar>("Undocked/BottomUI/InfoBar");
  bar->set_frame_rate(59.0);
  EXPECT_FALSE(bar->get_node<godot::Label>("%Right")->get_text().is_empty());

  // Nothing is read back from these three calls; they count through the error check at the end,
  // which fails if a widget reports a missing part.
  as<hud::KestServerMessage>("ServerMessage")->set_message("Title", "Text", 0);
  as<hud::KestServerMessage>("ServerMessage")->set_menu_data("1.0", "(c)");
  as<hud::KestTargetInfo>("Undocked/BottomUI/TargetInfo")->call("clear_info");
  EXPECT_EQ(log_.count(godot::LogKind::ERROR), 0u);
}

}  // namespace
}  // namespace kest::client::testing
