/*
 * Describes the menu and control scenes of the interface and registers each under the path
 * constant from its header. Short helpers create scene-unique nodes with common properties, and
 * each scene function chains them below a root of the class that drives the scene. The main menu
 * also embeds menu button scenes as instances, so a change to menu_button_scene shows up both
 * there and in the separately registered button.
 */
#include "project/scenes/ui_scenes.h"

#include "project/scenes/scene_registry.h"

namespace kest::project {

using godot::SceneNodeDescription;

namespace {

// The base of the other helpers: a unique node can be found by "%Name" from its scene's root, so
// names must not repeat within one scene.
SceneNodeDescription unique(const char* class_name, const char* name) {
  return SceneNodeDescription(class_name, name).unique();
}

// The node is in the tree from the start but not shown until something sets visible to true, which
// also keeps its children from showing.
SceneNodeDescription hidden(const char* class_name, const char* name) {
  return unique(class_name, name).with("visible", false);
}

SceneNodeDescription button(const char* name, const char* text) { return unique("Button", name).with("text", text); }

SceneNodeDescription sound(const char* name) { return unique("AudioStreamPlayer", name); }

}  // namespace

SceneNodeDescription chat_log_scene() {
  return SceneNodeDescription("KestChatLog", "ChatLog")
      .child(unique("RichTextLabel", "Content").with("bbcode_enabled", true))
      .child(unique("LineEdit", "Input"));
}

// The caption goes into the root's button_label property; the "ButtonLabel" node gets no text
// here. Despite its name, "TextureButton" is a TextureRect and has no button signals of its own.
SceneNodeDescription menu_button_scene(const char* name, const char* caption) {
  return SceneNodeDescription("KestMenuButton", name)
      .with("button_label", caption)
      .child(unique("TextureRect", "TextureRect"))
      .child(unique("TextureRect", "TextureButton"))
      .child(unique("Label", "ButtonLabel"));
}

// The pages are sibling containers of which just "Body" starts visible, so changing page means
// hiding one and showing another. All names, even those inside hidden pages, share one unique-name
// scope, hence the prefixes in "LoginOk", "SignupOk" and "MessageOk".
SceneNodeDescription main_menu_scene() {
  // Every button becomes an instance of its own packed scene, because each contains a
  // "ButtonLabel" that would otherwise collide in the menu's scope. The instance is then made
  // unique itself, so the menu can find it as "%GuestButton" and the like.
  const auto menu_button = [](const char* name, const char* caption) {
    return SceneNodeDescription::instance_of(godot::PackedScene::from_description(menu_button_scene(name, caption)),
                                             name)
        .unique();
  };
  return SceneNodeDescription("KestMainMenu", "MainMenu")
      .child(unique("MarginContainer", "LogoSpacer"))
      .child(unique("VBoxContainer", "Body")
                 .child(menu_button("MembersButton", "Members"))
                 .child(menu_button("SignUpButton", "Sign up"))
                 .child(menu_button("GuestButton", "Guest")))
      .child(hidden("VBoxContainer", "LoginBody")
                 .child(unique("LineEdit", "LoginUser"))
                 .child(unique("LineEdit", "LoginPassword"))
                 .child(button("LoginOk", "OK"))
                 .child(button("LoginCancel", "Cancel")))
      .child(hidden("VBoxContainer", "SignupBody")
                 .child(unique("LineEdit", "SignupUser"))
                 .child(unique("LineEdit", "SignupPassword"))
                 .child(unique("LineEdit", "SignupEmail"))
                 .child(button("SignupOk", "OK"))
                 .child(button("SignupCancel", "Cancel")))
      .child(hidden("VBoxContainer", "MessageBody")
                 .child(unique("Label", "MessageTitle"))
                 .child(unique("Label", "MessageText"))
                 .child(button("MessageOk", "OK")))
      .child(hidden("VBoxContainer", "ZoneSelectBody").child(unique("VBoxContainer", "ZoneList")))
      .child(unique("Label", "FooterVersion"))
      .child(unique("Label", "FooterCopyright"))
      .child(sound("SFX_Key"))
      .child(sound("SFX_Press"))
      .child(sound("SFX_Pop"))
      .child(sound("SFX_Intro"))
      .child(sound("SFX_Connected"));
}

// "Online" and "Offline" both start visible, so whoever fills the row has to hide one of them.
SceneNodeDescription zone_row_scene() {
  return SceneNodeDescription("KestZoneSelection", "ZoneSelection")
      .child(unique("TextureRect", "Online"))
      .child(unique("TextureRect", "Offline"))
      .child(unique("Label", "ZoneName"))
      .child(unique("Label", "NumPlayers"))
      .child(button("JoinButton", "Join"));
}

// The labels start without text; only the button has a caption.
SceneNodeDescription team_selector_scene() {
  return SceneNodeDescription("KestTeamSelector", "TeamSelector")
      .child(unique("Label", "AlphaTeam"))
      .child(unique("Label", "AlphaHealth"))
      .child(unique("Label", "BetaTeam"))
      .child(unique("Label", "BetaHealth"))
      .child(button("ChangeTeam", "Change team"));
}

// The preview names are the pascal_case forms of ship ids, "human_hornet" giving "HumanHornet",
// but the nodes are bare Node2Ds with no art attached.
SceneNodeDescription ship_selector_scene() {
  return SceneNodeDescription("KestShipSelector", "ShipSelector")
      .child(button("PrevShip", "<"))
      .child(button("NextShip", ">"))
      .child(unique("Node2D", "HumanHornet"))
      .child(unique("Node2D", "AlkariDeathWing"))
      .child(unique("Node2D", "AlkariChaser"))
      .child(unique("Node2D", "TuskanAvenger"));
}

// In toggle mode the button stays pressed until clicked again, so it holds an on or off state.
SceneNodeDescription debug_menu_scene() {
  return SceneNodeDescription("KestDebugMenu", "DebugMenu")
      .child(button("SpawnState", "Spawn").with("toggle_mode", true))
      .child(unique("SpinBox", "ShipId"));
}

// Each description is built once, at this call; the loader's factories then keep it.
void register_ui_scenes() {
  register_scene(CHAT_LOG_SCENE_PATH, chat_log_scene());
  register_scene(MAIN_MENU_SCENE_PATH, main_menu_scene());
  register_scene(ZONE_ROW_SCENE_PATH, zone_row_scene());
  // The name and caption here are defaults for loading the button by path; the main menu passes
  // its own.
  register_scene(MENU_BUTTON_SCENE_PATH, menu_button_scene("MenuButton", "Menu"));
  register_scene(TEAM_SELECTOR_SCENE_PATH, team_selector_scene());
  register_scene(SHIP_SELECTOR_SCENE_PATH, ship_selector_scene());
  register_scene(DEBUG_MENU_SCENE_PATH, debug_menu_scene());
}

}  // namespace kest::project
