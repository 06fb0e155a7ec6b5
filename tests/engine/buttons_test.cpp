/*
 * Drives buttons, small controls, a spin box and 2D cameras and checks the state and signals that
 * come out. Each test starts with a fresh scene tree holding one button and a log node connected
 * to it, so mouse input sent to the root window ends up as strings in the log's list. The order of
 * those strings is part of what is checked. Controls that a test never adds to the tree have no
 * parent to free them, so the test deletes them itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/gui/button.h"
#include "engine/gui/color_rect.h"
#include "engine/gui/containers.h"
#include "engine/gui/separator.h"
#include "engine/gui/spin_box.h"
#include "engine/scene/camera_2d.h"
#include "engine/scene/canvas_layer.h"
#include "engine/scene/scene_tree.h"

using namespace godot;

namespace {

// Records a button's signals, and its pressed state as each "pressed" arrives.
class ButtonLog : public Node {
  GDCLASS(ButtonLog, Node)

 public:
  // Must be set before a "pressed" arrives, since on_pressed() dereferences it; watch() therefore
  // stores it before connecting.
  BaseButton* button = nullptr;
  std::vector<std::string> seen;
  void on_pressed() { seen.push_back(button->is_pressed() ? "pressed:on" : "pressed:off"); }
  void on_toggled(bool on) { seen.push_back(on ? "toggled:on" : "toggled:off"); }

  // The handlers are found by method name, so the names given here must match those bound in
  // _bind_methods().
  void watch(BaseButton* watched) {
    button = watched;
    watched->connect("pressed", Callable(this, "on_pressed"));
    watched->connect("toggled", Callable(this, "on_toggled"));
  }

 protected:
  static void _bind_methods() {
    ClassDB::bind_method(D_METHOD("on_pressed"), &ButtonLog::on_pressed);
    ClassDB::bind_method(D_METHOD("on_toggled", "on"), &ButtonLog::on_toggled);
  }
};

class ButtonsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    internal::set_main_thread();
    // The class registry outlives a single test, so only the first one registers the class.
    if (!ClassDB::class_exists("ButtonLog")) ClassDB::register_class<ButtonLog>();
    // Input is a singleton shared by the tests of the process; keys or buttons held by an earlier
    // test would otherwise carry over.
    Input::get_singleton()->reset_state();
    tree = std::make_unique<SceneTree>();
    tree->start();
    root = tree->get_root();
    button = memnew(Button);
    button->set_position(Vector2(100, 100));
    button->set_size(Vector2(80, 30));
    root->add_child(button);
    log = memnew(ButtonLog);
    root->add_child(log);
    log->watch(button);
  }

  LogCapture capture;
  std::unique_ptr<SceneTree> tree;
  Window* root = nullptr;
  Button* button = nullptr;
  ButtonLog* log = nullptr;
};

TEST_F(ButtonsTest, ClicksEmitPressedAfterTheToggleFlipAndNeverWhenDisabled) {
  struct Case {
    const char* name;
    bool toggle_mode;
    bool disabled;
    std::vector<std::string> seen;
  };
  // Two clicks bring a toggle back to off, so each case leaves the shared button released for the
  // next. In the "toggle" case the first click flips the state before "pressed" is sent, giving
  // toggled:on then pressed:on, and the second click gives the same pair with off.
  for (const Case& c : {
           Case{"plain", false, false, {"pressed:off", "pressed:off"}},
           Case{"toggle", true, false, {"toggled:on", "pressed:on", "toggled:off", "pressed:off"}},
           Case{"disabled", false, true, {}},
           Case{"disabled toggle", true, true, {}},
       }) {
    button->set_toggle_mode(c.toggle_mode);
    button->set_disabled(c.disabled);
    log->seen.clear();
    root->gui_click(button);
    root->gui_click(button);
    EXPECT_EQ(log->seen, c.seen) << c.name;
    EXPECT_FALSE(button->is_pressed()) << c.name;
  }
}

TEST_F(ButtonsTest, APlainButtonIsPressedWhileHeldAndAReleaseOutsideIsNoClick) {
  // The button covers x 100 to 180 and y 100 to 130, so this point is its centre.
  const Vector2 inside(140, 115);
  root->gui_press_mouse(inside);
  EXPECT_TRUE(button->is_pressed());
  button->set_pressed(false);  // no effect without toggle mode
  EXPECT_TRUE(button->is_pressed());
  // The pointer leaves while the left button is still down, so the release ends the hold without a
  // "pressed".
  root->gui_move_mouse(Vector2(400, 400));
  root->gui_release_mouse(Vector2(400, 400));  // the release still reaches the button
  EXPECT_FALSE(button->is_pressed());
  EXPECT_TRUE(log->seen.empty());

  root->gui_press_mouse(inside);
  root->gui_release_mouse(inside);
  // The entry says off because a plain button has already left its held state when "pressed" is
  // sent.
  EXPECT_EQ(log->seen, (std::vector<std::string>{"pressed:off"}));
  root->gui_press_mouse(inside, MOUSE_BUTTON_RIGHT);
  root->gui_release_mouse(inside, MOUSE_BUTTON_RIGHT);
  EXPECT_EQ(log->seen.size(), 1u);  // only the left button clicks
}

TEST_F(ButtonsTest, SetPressedChangesTheToggleStateWithoutPressed) {
  button->set_toggle_mode(true);
  button->set_pressed(true);
  EXPECT_TRUE(button->is_pressed());
  button->set_pressed_no_signal(false);
  EXPECT_FALSE(button->is_pressed());
  button->set("button_pressed", true);
  // Two on entries with no off between them: set_pressed_no_signal(false) changed the state
  // silently, which made the following set to true a real change that emits again.
  EXPECT_EQ(log->seen, (std::vector<std::string>{"toggled:on", "toggled:on"}));

  root->gui_press_mouse_on(button);
  button->set_disabled(true);  // drops the press in progress
  button->set_disabled(false);
  root->gui_release_mouse_over(button);
  // A completed click would have added "toggled:off" and "pressed:off" and left the button off.
  // Two entries and an on state show that enabling the button again did not revive the press.
  EXPECT_EQ(log->seen.size(), 2u);
  EXPECT_TRUE(button->is_pressed());
}

TEST_F(ButtonsTest, AClickTakesTheFocusAndHidingReleasesIt) {
  root->gui_click(button);
  EXPECT_EQ(root->gui_get_focus_owner(), button);
  button->hide();
  EXPECT_EQ(root->gui_get_focus_owner(), nullptr);
  button->show();

  CanvasLayer* layer = memnew(CanvasLayer);
  root->add_child(layer);
  Button* inner = memnew(Button);
  layer->add_child(inner);
  inner->grab_focus();
  // Only the layer is hidden here, not the button that owns the focus, so the loss has to come
  // down from an ancestor.
  layer->hide();
  EXPECT_EQ(root->gui_get_focus_owner(), nullptr);
  layer->show();
  inner->grab_focus();
  // The focus is grabbed again first because hiding the layer had dropped it. Deleting the owner
  // must clear it too, or the root would go on pointing at a freed control.
  memdelete(inner);
  EXPECT_EQ(root->gui_get_focus_owner(), nullptr);
}

// Values go in by property name and are read back with the C++ getters, so a property tied to the
// wrong setter would show up here.
TEST_F(ButtonsTest, ButtonPropertiesGoThroughTheirSetters) {
  button->set("text", String("Undock"));
  EXPECT_EQ(button->get_text(), String("Undock"));
  button->set("disabled", true);
  EXPECT_TRUE(button->is_disabled());
  button->set("toggle_mode", true);
  EXPECT_TRUE(button->is_toggle_mode());
  EXPECT_EQ(button->call("is_pressed"), Variant(false));
}

TEST_F(ButtonsTest, SmallControlsKeepTheirSettings) {
  ColorRect* dot = memnew(ColorRect);
  EXPECT_EQ(dot->get_color(), Color(1, 1, 1, 1));
  dot->set_color(Color(0.2f, 0.8f, 0.2f));
  EXPECT_EQ(dot->get("color"), Variant(Color(0.2f, 0.8f, 0.2f)));
  memdelete(dot);

  GridContainer* grid = memnew(GridContainer);
  EXPECT_EQ(grid->get_columns(), 1);
  grid->set_columns(5);
  grid->set_columns(0);  // refused
  // The refused 0 leaves the earlier 5 in place.
  EXPECT_EQ(grid->get_columns(), 5);
  EXPECT_TRUE(capture.contains(LogKind::ERROR, "at least one column"));
  memdelete(grid);

  ScrollContainer* scroll = memnew(ScrollContainer);
  scroll->set_horizontal_scroll_mode(ScrollContainer::SCROLL_MODE_DISABLED);
  EXPECT_EQ(scroll->get_horizontal_scroll_mode(), 0);
  memdelete(scroll);

  HSeparator* separator = memnew(HSeparator);
  EXPECT_TRUE(separator->is_class("Separator"));
  memdelete(separator);
}

TEST_F(ButtonsTest, SpinBoxStepsByOneUnlessToldOtherwise) {
  SpinBox* box = memnew(SpinBox);
  struct Case {
    double step;
    double minimum;
    double set;
    double value;
  };
  // The box is reused, so each case sets its own step and minimum before the value they act on.
  // Step 1 rounds 3.9 to 4, and -2.5 is lifted to the minimum 0. Step 0 keeps fractions, so 3.9
  // and -2.5 stay as they are, while 250 is cut to 100, the maximum the box starts with.
  for (const Case c : {Case{1, 0, 3.9, 4}, Case{1, 0, -2.5, 0}, Case{0, -10, 3.9, 3.9}, Case{0, -10, -2.5, -2.5},
                       Case{0, -10, 250, 100}}) {
    box->set_step(c.step);
    box->set_min(c.minimum);
    box->set_value(c.set);
    EXPECT_DOUBLE_EQ(box->get_value(), c.value) << c.set << " step " << c.step;
  }
  memdelete(box);
}

TEST_F(ButtonsTest, TheFirstEnabledCameraIsCurrentAndCentresTheView) {
  Camera2D* camera = memnew(Camera2D);
  EXPECT_TRUE(camera->is_enabled());
  EXPECT_FALSE(camera->is_current());  // outside the tree
  // The root has no current camera yet, so this one takes the place on entering; the second one
  // finds it taken.
  root->add_child(camera);
  EXPECT_TRUE(camera->is_current());
  Camera2D* second = memnew(Camera2D);
  root->add_child(second);
  EXPECT_FALSE(second->is_current());

  camera->set_position(Vector2(1000, 500));
  tree->process_frame(1.0 / 60.0);
  // The origin is the centre of the 1152 by 648 view less the camera position: (576, 324) minus
  // (1000, 500) gives (-424, -176), which puts the camera's point in the middle.
  EXPECT_EQ(root->get_canvas_transform().get_origin(), Vector2(576 - 1000, 324 - 500));

  camera->set_enabled(false);
  // The second camera is enabled but does not step in by itself; it has to be made current
  // explicitly.
  EXPECT_EQ(root->get_camera_2d(), nullptr);
  second->make_current();
  EXPECT_TRUE(second->is_current());
  memdelete(second);
  EXPECT_EQ(root->get_camera_2d(), nullptr);
}

}  // namespace
