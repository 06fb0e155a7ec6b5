/*
 * Drives a window's GUI input with a simulated mouse and keys, and checks which controls hear of
 * it, in what order and in which local coordinates. The fixture builds a panel holding two slots,
 * and the slots append one string per callback to a shared log; a test sends input through the
 * root, then takes the log and compares it, whole or filtered. Taking the log empties it, so a
 * check covers what happened since the last one. The GUI calls on the root take effect at once:
 * the checks follow them directly, with no frame processed in between.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/gui/containers.h"
#include "engine/gui/line_edit.h"
#include "engine/gui/texture_rect.h"
#include "engine/scene/canvas_layer.h"
#include "engine/scene/node_2d.h"
#include "engine/scene/scene_tree.h"
#include "engine/variant/dictionary.h"

using namespace godot;

namespace {

// Shared by the slots' const methods, their signal handlers and the lambdas of a class
// registration, which is why it sits outside the fixture.
std::vector<std::string> events;

// Gives a button event a short form such as "button2+@10,20": the index, + for a press or - for a
// release, then the position cut to whole pixels. Whatever is neither a button nor a key event
// reads as "motion", without a position.
std::string describe(const Ref<InputEvent>& event) {
  if (const auto* button = Object::cast_to<InputEventMouseButton>(event.ptr())) {
    const Vector2 at = button->get_position();
    return "button" + std::to_string(button->get_button_index()) + (button->is_pressed() ? "+" : "-") + "@" +
           std::to_string(static_cast<int>(at.x)) + "," + std::to_string(static_cast<int>(at.y));
  }
  if (const auto* key = Object::cast_to<InputEventKey>(event.ptr())) return "key" + std::to_string(key->get_keycode());
  return "motion";
}

// A slot that records its GUI input, hands out its item as drag data with
// a preview, and takes drops when `accepts`.
class Slot : public PanelContainer {
  GDCLASS(Slot, PanelContainer)

 public:
  bool accepts = true;
  bool gives_data = true;
  bool makes_preview = true;
  // An id instead of a pointer, so a test can ask ObjectDB whether the preview is gone without
  // touching freed memory.
  ObjectID preview;
  Variant dropped;
  Node* frees_on_press = nullptr;

  void _gui_input(const Ref<InputEvent>& event) override {
    events.push_back(get_name().str() + ":" + describe(event));
    const auto* button = Object::cast_to<InputEventMouseButton>(event.ptr());
    if (button != nullptr && button->is_pressed() && frees_on_press != nullptr) {
      // The exchange clears the field before the delete runs, so a second press does not free the
      // same node again.
      memdelete(std::exchange(frees_on_press, nullptr));
    }
  }
  // The request is logged before the flags are looked at, and the flags act separately: a preview
  // can be set although nil is returned, which is the case of a drag that must not start.
  Variant _get_drag_data(const Vector2& at_position) override {
    events.push_back(get_name().str() + ":drag@" + std::to_string(static_cast<int>(at_position.x)));
    if (makes_preview) {
      TextureRect* shown = memnew(TextureRect);
      preview = shown->get_instance_id();
      set_drag_preview(shown);
    }
    if (!gives_data) return Variant();
    Dictionary data;
    data["source"] = String(get_name());
    return data;
  }
  bool _can_drop_data(const Vector2&, const Variant&) const override {
    // Logged for a refusal as well, so the expected lists show how often a target was asked,
    // whatever it answered.
    events.push_back(get_name().str() + ":can_drop");
    return accepts;
  }
  void _drop_data(const Vector2& at_position, const Variant& data) override {
    events.push_back(get_name().str() + ":drop@" + std::to_string(static_cast<int>(at_position.x)));
    dropped = data;
  }

 protected:
  static void _bind_methods() {
    // The tests connect signals with Callables that give these handlers by name, so both must be
    // bound here.
    ClassDB::bind_method(D_METHOD("on_entered"), &Slot::on_entered);
    ClassDB::bind_method(D_METHOD("on_exited"), &Slot::on_exited);
  }

 public:
  void on_entered() { events.push_back(get_name().str() + ":entered"); }
  void on_exited() { events.push_back(get_name().str() + ":exited"); }
};

// A class whose callbacks come from its registration's virtual lookup.
class Scripted : public PanelContainer {
  GDCLASS(Scripted, PanelContainer)

 protected:
  static void _bind_methods() {}
};

std::vector<std::string> take_events() { return std::exchange(events, {}); }

class GuiInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes before any engine object is made, since engine calls are tied to the main thread.
    internal::set_main_thread();
    // Class registration outlasts a single test, so it is done once even when several tests run in
    // one process.
    if (!ClassDB::class_exists("Slot")) ClassDB::register_class<Slot>();
    // The Input singleton and the event log also outlive a test; without the reset, a button left
    // pressed by one test could leak into the next.
    Input::get_singleton()->reset_state();
    events.clear();
    tree = std::make_unique<SceneTree>();
    tree->start();
    root = tree->get_root();
    panel = slot("Panel", root, Rect2(0, 0, 600, 400));
    // With PASS the panel gets the events its slots let through and still leaves them unhandled.
    panel->set_mouse_filter(Control::MOUSE_FILTER_PASS);
    left = slot("Left", panel, Rect2(100, 100, 50, 50));
    right = slot("Right", panel, Rect2(300, 100, 50, 50));
    icon = memnew(TextureRect);
    icon->set_name("Icon");
    // The icon covers the whole of Right, so without IGNORE it would take the pointer in the
    // slot's place.
    icon->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);
    icon->set_size(Vector2(50, 50));
    right->add_child(icon);
  }

  // Makes a slot whose rect is relative to its parent and hands it over to that parent, which
  // frees it along with the tree. The pointer returned is borrowed.
  Slot* slot(const char* name, Node* parent, const Rect2& rect) {
    Slot* made = memnew(Slot);
    made->set_name(name);
    made->set_position(rect.position);
    made->set_size(rect.size);
    parent->add_child(made);
    return made;
  }

  // Plays a whole left-button drag. The first move goes one pixel past the threshold, which starts
  // the drag while the pointer is still near its source; the second goes to the target and the
  // release ends it. With a single move straight to the target, the source would not be asked
  // whether it takes the drop.
  void drag(const Vector2& from, const Vector2& to) {
    root->gui_press_mouse(from);
    root->gui_move_mouse(from + Vector2(Viewport::DRAG_THRESHOLD + 1, 0));
    root->gui_move_mouse(to);
    root->gui_release_mouse(to);
  }

  // Declared before the tree and so destroyed after it: messages logged while the tree is torn
  // down are still captured.
  LogCapture capture;
  std::unique_ptr<SceneTree> tree;
  // This and the pointers below are borrowed from the tree. A test that frees one of these nodes
  // must not use its pointer afterwards.
  Window* root = nullptr;
  Slot* panel = nullptr;
  Slot* left = nullptr;
  Slot* right = nullptr;
  TextureRect* icon = nullptr;
};

TEST_F(GuiInputTest, APressGoesToTheControlUnderThePointerInItsOwnSpace) {
  // Left starts at (100, 100), so (110, 120) is (10, 20) in its space. The release at (500, 300)
  // becomes (400, 200) there, far outside its 50 by 50 rect, because the control that took the
  // press keeps the mouse until the release.
  root->gui_press_mouse(Vector2(110, 120), MOUSE_BUTTON_RIGHT);
  root->gui_release_mouse(Vector2(500, 300), MOUSE_BUTTON_RIGHT);  // still to the control that took the press
  root->gui_press_mouse(Vector2(320, 130), MOUSE_BUTTON_RIGHT);    // over the ignoring icon: its slot
  root->gui_press_mouse(Vector2(500, 300), MOUSE_BUTTON_LEFT);     // a second button stays with the slot
  EXPECT_EQ(take_events(), (std::vector<std::string>{"Left:button2+@10,20", "Left:button2-@400,200",
                                                     "Right:button2+@20,30", "Right:button1+@200,200"}));
  EXPECT_TRUE(root->is_input_handled());  // a slot stops mouse events
}

TEST_F(GuiInputTest, MouseEventsBubbleByFilterAndKeysGoToTheFocusOwner) {
  struct Case {
    Control::MouseFilter slot_filter;
    std::vector<std::string> seen;
    bool handled;
  };
  for (const Case& c : {
           Case{Control::MOUSE_FILTER_STOP, {"Left:button1+@10,10"}, true},
           Case{Control::MOUSE_FILTER_PASS, {"Left:button1+@10,10", "Panel:button1+@110,110"}, false},
           Case{Control::MOUSE_FILTER_IGNORE, {"Panel:button1+@110,110"}, false},
       }) {
    // With PASS the same press is heard twice, at (10, 10) in Left and then at (110, 110) in the
    // panel, whose origin is the window's. With IGNORE the slot is skipped and the panel is the
    // first to hear it.
    left->set_mouse_filter(c.slot_filter);
    root->gui_press_mouse(Vector2(110, 110));
    root->gui_release_mouse(Vector2(110, 110));
    std::vector<std::string> seen = take_events();
    // Cuts off the entries of the release. Taking the smaller size keeps a list that is too short
    // as it is, so it fails the comparison instead of being padded with empty strings.
    seen.resize(std::min<std::size_t>(seen.size(), c.seen.size()));  // the press only
    EXPECT_EQ(seen, c.seen) << c.slot_filter;
  }
  // Back to STOP, and the key below still climbs from Left to the panel: the filter holds back
  // mouse events, not keys.
  left->set_mouse_filter(Control::MOUSE_FILTER_STOP);

  LineEdit* field = memnew(LineEdit);
  left->add_child(field);
  // Focus alone does not start editing, so the first key passes through the field. After edit()
  // the field takes Enter, which ends the editing and marks the input as handled.
  field->grab_focus();
  Ref<InputEventKey> key(memnew(InputEventKey));
  key->set_keycode(KEY_A);
  key->set_pressed(true);
  root->push_input(key);  // LineEdit leaves it unhandled: on to its parents
  EXPECT_EQ(take_events(), (std::vector<std::string>{"Left:key65", "Panel:key65"}));
  field->edit();
  key->set_keycode(KEY_ENTER);
  root->push_input(key);  // taken by the editing field
  EXPECT_TRUE(take_events().empty());
  EXPECT_FALSE(field->is_editing());
  EXPECT_TRUE(root->is_input_handled());
}

TEST_F(GuiInputTest, ADragDropsOnlyOnATargetThatAccepts) {
  struct Case {
    const char* name;
    Vector2 release;
    bool accepts;
    std::vector<std::string> seen;
    bool dropped;
  };
  // Press point of each case, (10, 10) inside Left. The expected "Left:drag@10" shows that the
  // source is asked with the place of the press, not with the place the pointer had reached when
  // the drag began.
  const Vector2 start(110, 110);
  for (const Case& c : {
           Case{"accepting target",
                Vector2(310, 110),
                true,
                {"Left:button1+@10,10", "Left:drag@10", "Left:can_drop", "Right:can_drop", "Right:can_drop",
                 "Right:drop@10"},
                true},
           Case{"refusing target",
                Vector2(310, 110),
                false,
                {"Left:button1+@10,10", "Left:drag@10", "Left:can_drop", "Right:can_drop", "Right:can_drop"},
                false},
           Case{"over nothing",
                Vector2(900, 900),
                true,
                {"Left:button1+@10,10", "Left:drag@10", "Left:can_drop"},
                false},
       }) {
    // Right is shared by the cases, so both its answer and what the previous case dropped on it
    // are set anew.
    right->accepts = c.accepts;
    right->dropped = Variant();
    drag(start, c.release);
    std::vector<std::string> seen;
    // Motion entries are left out because the subject is the order of the questions. Right is
    // asked twice, once when the pointer moves over it and once more on release just before the
    // drop. No button release shows up, since the release ends the drag instead of reaching a
    // control.
    for (const std::string& event : take_events())
      if (event.find("motion") == std::string::npos) seen.push_back(event);
    EXPECT_EQ(seen, c.seen) << c.name;
    // The slot's data is a Dictionary, so this type appears only if _drop_data ran in this case.
    EXPECT_EQ(right->dropped.get_type() == Variant::DICTIONARY, c.dropped) << c.name;
    EXPECT_EQ(root->gui_is_drag_successful(), c.dropped) << c.name;
    EXPECT_FALSE(root->gui_is_dragging()) << c.name;
    EXPECT_EQ(ObjectDB::get_instance(left->preview), nullptr) << c.name << ": the preview is freed at the end";
  }
}

TEST_F(GuiInputTest, TheDropQuestionPassesOverIgnoringControlsToTheirParent) {
  drag(Vector2(110, 110), Vector2(320, 120));  // released over the icon
  // The icon at (300, 100) covers the release point (320, 120), yet the data reaches Right, the
  // icon's parent.
  EXPECT_EQ(Dictionary(right->dropped)["source"], Variant(String("Left")));
  root->gui_drag_and_drop(left, icon);  // the helper names the icon as the target
  EXPECT_TRUE(root->gui_is_drag_successful());
}

TEST_F(GuiInputTest, ADragFromAControlFreedByItsPressDropsNothing) {
  left->set_mouse_filter(Control::MOUSE_FILTER_PASS);
  panel->frees_on_press = left;  // the press passes on to the panel, which frees the source
  // Left is freed during this call, so its pointer dangles from here on and the checks below touch
  // only the root and Right. The helper presses at the middle of the source, (25, 25) in Left and
  // (125, 125) in the panel.
  root->gui_drag_and_drop(left, right);
  EXPECT_FALSE(root->gui_is_dragging());
  EXPECT_FALSE(root->gui_is_drag_successful());
  EXPECT_EQ(right->dropped.get_type(), Variant::NIL);
  // The press reaches both; the move off the freed source has no target, the move over the target does.
  EXPECT_EQ(take_events(), (std::vector<std::string>{"Left:button1+@25,25", "Panel:button1+@125,125", "Right:motion"}));
}

TEST_F(GuiInputTest, NoDataMeansNoDragAndAPreviewMadeAnywayIsFreed) {
  left->gives_data = false;
  // Set so that the panel, if it were asked, would leave a "Panel:drag@110" entry but no data or
  // preview of its own.
  panel->gives_data = false;
  panel->makes_preview = false;
  drag(Vector2(110, 110), Vector2(310, 110));
  EXPECT_FALSE(root->gui_is_drag_successful());
  EXPECT_EQ(ObjectDB::get_instance(left->preview), nullptr);
  EXPECT_TRUE(capture.contains(LogKind::ERROR, "no drag data"));
  const std::vector<std::string> seen = take_events();
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "Right:drop@10"), 0);
  // A stopping slot keeps the question to itself: its parent is not asked.
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "Panel:drag@110"), 0);
  // The release at x 310 is 210 in Left's space: without a drag, the slot that took the press gets
  // it as an ordinary button event.
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "Left:button1-@210,10"), 1);  // no drag: the release arrives

  TextureRect* stray = memnew(TextureRect);
  left->set_drag_preview(stray);  // outside a drag: refused
  EXPECT_TRUE(capture.contains(LogKind::ERROR, "inside _get_drag_data"));
  EXPECT_EQ(stray->get_parent(), nullptr);
  // The refused preview was not adopted by anyone, so the test still owns it.
  memdelete(stray);
}

TEST_F(GuiInputTest, HoverFollowsThePointerThroughPassingParents) {
  // Connected before the first move, or the panel's first entry would be missed.
  for (Slot* watched : {panel, left, right}) {
    watched->connect("mouse_entered", Callable(watched, "on_entered"));
    watched->connect("mouse_exited", Callable(watched, "on_exited"));
  }
  // With Left passing, the move from the panel onto Left adds an entry for Left and none for the
  // panel, which stays hovered. Moving on to Right, which stops events, makes the panel exit
  // although the pointer is still inside its rect.
  left->set_mouse_filter(Control::MOUSE_FILTER_PASS);
  root->gui_move_mouse(Vector2(500, 300));
  root->gui_move_mouse(Vector2(110, 110));
  root->gui_move_mouse(Vector2(320, 120));  // a stopping slot: its parent is left
  root->gui_move_mouse(Vector2(900, 900));
  EXPECT_EQ(take_events(),
            (std::vector<std::string>{"Panel:entered", "Panel:motion", "Left:entered", "Left:motion", "Panel:motion",
                                      "Left:exited", "Panel:exited", "Right:entered", "Right:motion", "Right:exited"}));
}

TEST_F(GuiInputTest, HigherCanvasLayersAndLaterSiblingsAreOnTop) {
  EXPECT_EQ(root->gui_find_control(Vector2(110, 110)), left);
  CanvasLayer* above = memnew(CanvasLayer);
  // Layer 5 beats the panel, and layer -1 loses to it even though that layer is added last. Layer
  // order is decided before tree order.
  above->set_layer(5);
  root->add_child(above);
  Slot* cover = slot("Cover", above, Rect2(0, 0, 200, 200));
  CanvasLayer* below = memnew(CanvasLayer);
  below->set_layer(-1);
  root->add_child(below);  // later in the tree, drawn under the others
  slot("Under", below, Rect2(0, 0, 200, 200));
  EXPECT_EQ(root->gui_find_control(Vector2(110, 110)), cover);
  // Hiding the layer takes its controls out of the search, so the point falls through to Left
  // again.
  above->hide();
  EXPECT_EQ(root->gui_find_control(Vector2(110, 110)), left);
  // Covers 90 to 120 on both axes, so it shares (110, 110) with Left and wins as the later child
  // of the same parent.
  Slot* late = slot("Late", panel, Rect2(90, 90, 30, 30));
  EXPECT_EQ(root->gui_find_control(Vector2(110, 110)), late);
  late->hide();
  EXPECT_EQ(root->gui_find_control(Vector2(110, 110)), left);
}

TEST_F(GuiInputTest, ControlsOnACanvasLayerInsideANode2DTakeThePointer) {
  // How a screen is built: a Node2D controller with CanvasLayer children.
  Node2D* screen = memnew(Node2D);
  root->add_child(screen);
  CanvasLayer* layer = memnew(CanvasLayer);
  screen->add_child(layer);
  Slot* on_layer = slot("OnLayer", layer, Rect2(100, 100, 50, 50));  // over Left, one layer up
  on_layer->connect("mouse_entered", Callable(on_layer, "on_entered"));
  root->gui_move_mouse(Vector2(110, 120));
  root->gui_press_mouse(Vector2(110, 120));
  EXPECT_EQ(take_events(), (std::vector<std::string>{"OnLayer:entered", "OnLayer:motion", "OnLayer:button1+@10,20"}));
  root->gui_release_mouse(Vector2(110, 120));
  // Also shows that a layer below a Node2D can be hidden by itself, which uncovers Left at the
  // same point.
  layer->hide();
  EXPECT_EQ(root->gui_find_control(Vector2(110, 120)), left);
}

TEST_F(GuiInputTest, RegisteredVirtualsTakeGuiInputAndDrops) {
  ClassRegistration registration;
  registration.name = Scripted::get_class_static();
  registration.parent = "PanelContainer";
  registration.create = [](bool) -> Object* { return memnew(Scripted); };
  // Looked up by name: an empty result means that the class does not provide that virtual. The
  // three names answered here are the input callback and the two drop callbacks.
  registration.get_virtual = [](const StringName& name) -> VirtualCall {
    if (name != StringName("_gui_input") && name != StringName("_can_drop_data") && name != StringName("_drop_data")) {
      return {};
    }
    // The name is captured by value because the callable is used after the lookup, and its
    // reference parameter, are gone. The argument count goes into the log: 1 for the input event,
    // 2 for position and data.
    return [name](Object&, std::span<const Variant* const> args) {
      events.push_back("scripted" + name.str() + "(" + std::to_string(args.size()) + ")");
      return name == StringName("_can_drop_data") ? Variant(true) : Variant();
    };
  };
  ASSERT_TRUE(ClassDB::register_class(registration).has_value());
  auto* scripted = Object::cast_to<Control>(ClassDB::instantiate("Scripted"));
  ASSERT_NE(scripted, nullptr);
  scripted->set_position(Vector2(400, 300));
  scripted->set_size(Vector2(50, 50));
  panel->add_child(scripted);

  root->gui_click(scripted, MOUSE_BUTTON_RIGHT);
  root->gui_drag_and_drop(left, scripted);
  std::vector<std::string> seen;
  // Keeps entries that begin with "scripted", dropping what Left and the panel logged during the
  // same gestures.
  for (const std::string& event : take_events())
    if (event.rfind("scripted", 0) == 0) seen.push_back(event);
  // The click's press and release; then over it the drop question comes before the motion.
  EXPECT_EQ(seen,
            (std::vector<std::string>{"scripted_gui_input(1)", "scripted_gui_input(1)", "scripted_can_drop_data(2)",
                                      "scripted_gui_input(1)", "scripted_can_drop_data(2)", "scripted_drop_data(2)"}));
  EXPECT_TRUE(root->gui_is_drag_successful());
  // The instance goes before its class is unregistered, and unregistering frees the name for
  // another run of this test in the same process.
  memdelete(scripted);
  ClassDB::unregister_class("Scripted");
}

TEST_F(GuiInputTest, AControlLeavingTheTreeOrHiddenLetsGoOfTheMouse) {
  root->gui_press_mouse(Vector2(110, 110));
  panel->remove_child(left);
  // Neither Left nor the panel, which now lies under the pointer, hears this release: the press is
  // forgotten, not handed to the next control.
  root->gui_release_mouse(Vector2(110, 110));  // the press went with the slot
  EXPECT_EQ(take_events(), (std::vector<std::string>{"Left:button1+@10,10"}));
  panel->add_child(left);

  left->connect("mouse_entered", Callable(left, "on_entered"));
  root->gui_move_mouse(Vector2(110, 110));
  // Hiding drops the hover even though the pointer has not moved, so the next move reports a
  // second entry instead of plain motion.
  left->hide();
  left->show();
  root->gui_move_mouse(Vector2(111, 110));  // hovered afresh
  EXPECT_EQ(take_events(), (std::vector<std::string>{"Left:entered", "Left:motion", "Left:entered", "Left:motion"}));
}

}  // namespace
