/*
 * Describes the whole game interface as one CanvasLayer tree and registers it. The part helpers
 * create scene-unique nodes, and widget packs a finished subtree into a sub-scene and returns an
 * instance of it. top_ui and bottom_ui lay those instances out for flight, and game_ui_scene joins
 * them with the docked half, the menu node and the server message.
 */
#include "project/scenes/game_ui_scene.h"

#include "engine/variant/color.h"
#include "project/scenes/scene_registry.h"

namespace kest::project {

using godot::Color;
using godot::PackedScene;
using godot::SceneNodeDescription;
using godot::StringName;

namespace {

// Marks the node scene-unique, which is what lets the owning widget find it as "%Name" whatever
// its depth.
SceneNodeDescription part(const char* class_name, const char* name) {
  return SceneNodeDescription(class_name, name).unique();
}

SceneNodeDescription rich_text(const char* name) { return part("RichTextLabel", name).with("bbcode_enabled", true); }

// A widget that is the root of its own sub-scene, so that its "%Part" lookups
// resolve among the nodes it owns.
SceneNodeDescription widget(SceneNodeDescription root, const StringName& name) {
  // The name belongs to the instance and may differ from the name of the sub-scene's own root.
  return SceneNodeDescription::instance_of(PackedScene::from_description(std::move(root)), name);
}

// Each bar repeats the same part names, such as "Value" and "Panel_Red". Packing every bar as its
// own sub-scene keeps those unique names from clashing among the four bars.
SceneNodeDescription status_bar(const char* name, const char* caption, int style, const Color& color) {
  SceneNodeDescription bar("KestStatusBar", "StatusBar");
  bar.child(part("Label", "Field")).child(part("Label", "Value"));
  for (const char* panel : {"Panel_Color", "Panel_Red", "Panel_Blue", "Panel_White"}) bar.child(part("Panel", panel));
  for (const char* progress : {"Progress_Color", "Progress_Red", "Progress_Blue", "Progress_White"}) {
    bar.child(part("ProgressBar", progress));
  }
  // Caption, style and colour are set on the instance, outside the packed tree, so the tree inside
  // is the same for each bar.
  return widget(std::move(bar), name).with("field_name", caption).with("bar_style", style).with("label_color", color);
}

SceneNodeDescription top_ui() {
  SceneNodeDescription bars("HBoxContainer", "StatusBarList");
  bars.child(status_bar("ShieldUI", "Shield", 2, Color(0.4f, 0.6f, 1.0f, 1.0f)))
      .child(status_bar("EnergyUI", "Energy", 0, Color(1.0f, 1.0f, 0.4f, 1.0f)))
      .child(status_bar("StructureUI", "Structure", 1, Color(1.0f, 0.4f, 0.4f, 1.0f)))
      .child(status_bar("VelocityUI", "Velocity", 0, Color(1.0f, 1.0f, 1.0f, 1.0f)));
  SceneNodeDescription left("VBoxContainer", "LeftSide");
  // CurrentInfo owns a unique "InfoText" and so becomes a widget; OnlinePlayers has no parts and
  // is a plain child.
  left.child(widget(SceneNodeDescription("KestCurrentInfo", "CurrentInfo").child(rich_text("InfoText")), "CurrentInfo"))
      .child(SceneNodeDescription("KestOnlinePlayers", "OnlinePlayers").with("bbcode_enabled", true));
  return SceneNodeDescription("HBoxContainer", "TopUI")
      .child(std::move(left))
      .child(SceneNodeDescription("VBoxContainer", "TopCenter").child(std::move(bars)))
      .child(SceneNodeDescription("Control", "RightPadding"));
}

// Each of the three subtrees must be complete before it goes to widget, which moves it into the
// packed scene.
SceneNodeDescription bottom_ui() {
  SceneNodeDescription info_bar("KestInfoBar", "InfoBar");
  info_bar.child(part("Label", "Left")).child(part("Label", "Center")).child(part("Label", "Right"));
  SceneNodeDescription target("KestTargetInfo", "TargetInfo");
  target.child(rich_text("Info")).child(part("TextureRect", "Icon")).child(part("Sprite2D", "Arrow"));
  SceneNodeDescription radar("KestRadar", "Radar");
  radar.child(part("TextureRect", "Texture"));
  return SceneNodeDescription("HBoxContainer", "BottomUI")
      .child(widget(std::move(info_bar), "InfoBar"))
      .child(widget(std::move(target), "TargetInfo"))
      .child(widget(std::move(radar), "Radar"));
}

SceneNodeDescription server_message() {
  SceneNodeDescription message("KestServerMessage", "ServerMessage");
  message.child(rich_text("MessageTitle"))
      .child(rich_text("MessageText"))
      .child(part("KestMessagePanel", "MessageBody"))
      .child(part("Label", "FooterVersion"))
      .child(part("Label", "FooterCopyright"));
  return widget(std::move(message), "ServerMessage");
}

}  // namespace

// "Controls", "MarginContainer" and "MainMenu" are left without children here. ServerMessage comes
// last because Godot draws later siblings over earlier ones by default.
SceneNodeDescription game_ui_scene() {
  SceneNodeDescription docked("Control", "Docked");
  docked.child(SceneNodeDescription("Control", "Controls"))
      .child(SceneNodeDescription("MarginContainer", "MarginContainer"));
  SceneNodeDescription undocked("Control", "Undocked");
  undocked.child(top_ui()).child(bottom_ui());
  return SceneNodeDescription("CanvasLayer", "GameUi")
      .child(std::move(docked))
      .child(std::move(undocked))
      .child(SceneNodeDescription("Control", "MainMenu"))
      .child(server_message());
}

void register_game_ui_scene() { register_scene("res://scenes/ui/game_ui.tscn", game_ui_scene()); }

}  // namespace kest::project
