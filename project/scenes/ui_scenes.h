// The user-interface scenes of the game project that the screens and menus
// load by path, with exactly the node names and classes they look up; tests
// build broken variants from the same descriptions.
#pragma once

#include "engine/resources/packed_scene.h"

namespace kest::project {

inline constexpr const char* CHAT_LOG_SCENE_PATH = "res://scenes/ui/controls/chat_log.tscn";
inline constexpr const char* MAIN_MENU_SCENE_PATH = "res://scenes/ui/main_menu.tscn";
inline constexpr const char* ZONE_ROW_SCENE_PATH = "res://scenes/ui/controls/zone_selection.tscn";
inline constexpr const char* MENU_BUTTON_SCENE_PATH = "res://scenes/ui/controls/menu_button.tscn";
inline constexpr const char* TEAM_SELECTOR_SCENE_PATH = "res://scenes/ui/controls/team_selector.tscn";
inline constexpr const char* SHIP_SELECTOR_SCENE_PATH = "res://scenes/ui/controls/ship_selector.tscn";
inline constexpr const char* DEBUG_MENU_SCENE_PATH = "res://scenes/ui/debug_menu.tscn";

// Root KestChatLog with "%Content" (RichTextLabel, BBCode) and "%Input" (LineEdit).
godot::SceneNodeDescription chat_log_scene();
// Root KestMenuButton with "%TextureRect", "%TextureButton" (TextureRects) and "%ButtonLabel".
godot::SceneNodeDescription menu_button_scene(const char* name, const char* caption);
// Root KestMainMenu: logo spacer, the three menu buttons on the front page
// "%Body", the login and sign-up forms, the message box and the zone page
// (hidden), the footer and the five sound players.
godot::SceneNodeDescription main_menu_scene();
// Root KestZoneSelection with "%Online", "%Offline", "%ZoneName", "%NumPlayers" and "%JoinButton".
godot::SceneNodeDescription zone_row_scene();
// Root KestTeamSelector with its four labels and "%ChangeTeam".
godot::SceneNodeDescription team_selector_scene();
// Root KestShipSelector with "%PrevShip", "%NextShip" and the four previews.
godot::SceneNodeDescription ship_selector_scene();
// Root KestDebugMenu with "%SpawnState" (toggle Button) and "%ShipId" (SpinBox).
godot::SceneNodeDescription debug_menu_scene();

void register_ui_scenes();

}  // namespace kest::project
