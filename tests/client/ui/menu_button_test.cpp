// The menu button in the project's scene: its defaults, the look each
// pointer state gives it, the clicks that complete and those that do not.
#include "client/ui/menu_button.h"

#include <string>
#include <vector>

#include "client/entities/scene_loading.h"
#include "client/hud/widget_binding.h"
#include "engine/core/input_event.h"
#include "engine/gui/label.h"
#include "engine/gui/texture_rect.h"
#include "engine/object/class_db.h"
#include "project/scenes/scene_registry.h"
#include "project/scenes/ui_scenes.h"
#include "ui_fixture.h"

namespace kest::client::ui {
namespace {

using godot::Color;
using godot::Ref;
using godot::Texture2D;

// Builds a KestMenuButton from the project's scene, feeds it pointer signals and input events, and
// reads the outcome from its child nodes and a signal log. SetUp leaves the button outside the
// tree so that a test can still swap it; add() then puts it under the root and starts the log.
// run() turns step names into signals and events, while caption_color() and face() read back what
// the player would see.
class MenuButtonTest : public testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    button = godot::Object::cast_to<KestMenuButton>(instantiate_scene(project::MENU_BUTTON_SCENE_PATH));
    ASSERT_NE(button, nullptr);
    // The three placeholders differ in size, so a test can tell which look supplied the picture.
    normal = Texture2D::make_placeholder(8, 8);
    hover = Texture2D::make_placeholder(9, 9);
    pressed = Texture2D::make_placeholder(10, 10);
  }
  // The signals pointer stays null until this runs, so a test calls it before reading the log. The
  // last argument of listen() is the signal's argument count, none here.
  void add() {
    root()->add_child(button);
    signals = add_signal_log();
    signals->listen(*button, "button_clicked", 0);
  }
  void with_textures() {
    button->set_texture_normal(normal);
    button->set_texture_hover(hover);
    button->set_texture_pressed(pressed);
  }
  // Runs the named steps: "enter", "exit", "press", "release", "right", "motion".
  void run(const std::vector<std::string>& steps) {
    for (const std::string& step : steps) {
      if (step == "enter") {
        button->emit_signal("mouse_entered");
      } else if (step == "exit") {
        button->emit_signal("mouse_exited");
      } else if (step == "motion") {
        // The Ref takes ownership of the new event, so no step has to delete it.
        button->_gui_input(Ref<godot::InputEvent>(memnew(godot::InputEventMouseMotion)));
      } else {
        Ref<godot::InputEventMouseButton> event(memnew(godot::InputEventMouseButton));
        // Steps not matched above all end here: "press" and "release" use button 1, "right" uses
        // button 2. A misspelt step would therefore act as a left press.
        event->set_button_index(step == "right" ? 2 : 1);
        event->set_pressed(step != "release");
        button->_gui_input(event);
      }
    }
  }
  // Reads the override from the label itself, so the tests check what is drawn and not the
  // button's own idea of its state.
  Color caption_color() const {
    return Color(button->get_node<godot::Label>("%ButtonLabel")->get(hud::FONT_COLOR_OVERRIDE));
  }
  Ref<Texture2D> face() const { return button->get_node<godot::TextureRect>("%TextureButton")->get_texture(); }

  KestMenuButton* button = nullptr;
  testing::SignalLog* signals = nullptr;
  Ref<Texture2D> normal, hover, pressed;
};

TEST_F(MenuButtonTest, ANewButtonShowsItsCaptionAndNoPicturesAndKeepsItsSceneColour) {
  // Created by class name without a scene, so these values come from the class and not from the
  // scene file. It joins no tree and has to be deleted by hand.
  auto* fresh = godot::Object::cast_to<KestMenuButton>(godot::ClassDB::instantiate("KestMenuButton"));
  EXPECT_EQ(fresh->get("button_label"), godot::Variant("Menu"));
  EXPECT_EQ(fresh->get("disabled"), godot::Variant(false));
  memdelete(fresh);
  add();
  EXPECT_EQ(button->get_node<godot::Label>("%ButtonLabel")->get_text(), godot::String("Menu"));
  EXPECT_TRUE(face().is_null());
  EXPECT_TRUE(button->get_node<godot::TextureRect>("%TextureRect")->get_texture().is_null());
  EXPECT_FALSE(button->get_node<godot::Label>("%ButtonLabel")->has_theme_color_override("font_color"));
  button->set("button_label", "Members");
  EXPECT_EQ(button->get_node<godot::Label>("%ButtonLabel")->get_text(), godot::String("Members"));
  button->set("background_texture", normal);
  EXPECT_EQ(button->get_node<godot::TextureRect>("%TextureRect")->get_texture(), normal);
}

TEST_F(MenuButtonTest, PointerSequencesGiveTheirLooksAndClicks) {
  const Color orange(1.0f, 0.698f, 0.0f, 1.0f), blue(0.0f, 0.6f, 1.0f, 1.0f), green(0.2f, 0.8f, 0.0f, 1.0f);
  // One row per pointer sequence. A press survives leaving the button: "press, exit, enter,
  // release" gives one click, while "press, exit, release" gives none because the release lands
  // outside.
  const struct {
    const char* name;
    std::vector<std::string> steps;
    bool disabled;
    std::size_t clicks;
    Color color;
    const char* look;
  } cases[] = {
      {"hover", {"enter"}, false, 0, blue, "hover"},
      {"hover and leave", {"enter", "exit"}, false, 0, orange, "normal"},
      {"a click", {"enter", "press", "release"}, false, 1, blue, "hover"},
      {"pressed and held", {"enter", "press"}, false, 0, green, "pressed"},
      {"pressed, left, released", {"enter", "press", "exit", "release"}, false, 0, orange, "normal"},
      {"pressed, left, back, released", {"enter", "press", "exit", "enter", "release"}, false, 1, blue, "hover"},
      {"a release without a press", {"enter", "release"}, false, 0, blue, "hover"},
      {"other buttons and motion", {"enter", "right", "motion"}, false, 0, blue, "hover"},
      {"disabled", {"enter", "press", "release"}, true, 0, orange, "normal"},
  };
  add();
  with_textures();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The order matters: with "exit" first, the release falls outside the button and cannot
    // complete a click left over from the previous row. The log is cleared afterwards, so the
    // reset cannot affect the count.
    run({"exit", "release"});  // back to the normal look, nothing held
    signals->seen.clear();
    button->set_disabled(c.disabled);
    run(c.steps);
    EXPECT_EQ(signals->seen.size(), c.clicks);
    EXPECT_EQ(caption_color(), c.color);
    const std::string look = c.look;
    // There is no separate disabled picture; a disabled button is expected to keep the normal one.
    EXPECT_EQ(face(), look == "pressed" ? pressed : look == "hover" ? hover : normal);
  }
}

TEST_F(MenuButtonTest, ANewNormalTextureWhileHoveredShowsOnlyOnceTheLookIsNormalAgain) {
  add();
  with_textures();
  run({"enter"});
  const Ref<Texture2D> other = Texture2D::make_placeholder(11, 11);
  // Setting the texture of a look that is not showing must store it without touching the displayed
  // picture, which the next "exit" then replaces.
  button->set_texture_normal(other);
  EXPECT_EQ(face(), hover);
  run({"exit"});
  EXPECT_EQ(face(), other);
}

TEST_F(MenuButtonTest, WithoutItsCaptionTheButtonIsNotWiredToThePointer) {
  godot::SceneNodeDescription scene = project::menu_button_scene("Broken", "Menu");
  // Drops the scene's last child, the caption, and registers the result under its own path so the
  // real scene stays as it was.
  scene.children.pop_back();
  project::register_scene("res://scenes/ui/controls/broken_button.tscn", scene);
  // The button from SetUp has no parent to free it, so it is deleted before the pointer is reused.
  memdelete(button);
  button = godot::Object::cast_to<KestMenuButton>(instantiate_scene("res://scenes/ui/controls/broken_button.tscn"));
  add();
  // The press and release still reach _gui_input directly, so the empty log also shows that clicks
  // need the hover state, which is missing here.
  run({"enter", "press", "release"});
  EXPECT_FALSE(button->is_hovered());
  EXPECT_TRUE(signals->seen.empty());
}

}  // namespace
}  // namespace kest::client::ui
