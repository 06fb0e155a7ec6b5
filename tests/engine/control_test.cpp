/*
 * Checks how controls work out their rectangle, hold the focus and keep theme overrides, and how
 * labels keep their text and settings. Each test gets a started tree whose root window is 1152 by
 * 648 unless resized, and controls directly under it use that area for their anchors. Rectangles
 * are read straight after a change with no frame run in between, so layout must be up to date as
 * soon as a setter or a resize returns.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/gui/label.h"
#include "engine/object/ref_counted.h"
#include "engine/scene/scene_tree.h"

using namespace godot;

namespace {

class ControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    internal::set_main_thread();
    tree = std::make_unique<SceneTree>();
    tree->start();
    root = tree->get_root();
  }
  // The name is set before the node is added, so the node enters the tree under it. The parent
  // then owns the node; a test deletes it only after taking it out again.
  template <class T = Control>
  T* add(const char* name, Node* parent) {
    T* node = memnew(T);
    node->set_name(name);
    parent->add_child(node);
    return node;
  }

  LogCapture log;
  std::unique_ptr<SceneTree> tree;
  Window* root = nullptr;
};

TEST_F(ControlTest, AFullRectControlAtTheTopFollowsTheViewport) {
  Control* top = add("Top", root);
  top->set_anchors_preset(Control::PRESET_FULL_RECT);
  EXPECT_EQ(top->get_size(), Vector2(1152, 648));
  // Nothing is called on the control itself; the resize alone has to reach it.
  root->set_visible_rect_size(Vector2(800, 600));
  EXPECT_EQ(top->get_size(), Vector2(800, 600));

  Control* inner = add("Inner", top);
  inner->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT, 0, 10);
  // The margin of 10 comes off each side of the resized parent: 800 - 20 = 780 wide and 600 - 20 =
  // 580 high, starting at (10, 10).
  EXPECT_EQ(inner->get_rect(), Rect2(10, 10, 780, 580));
}

TEST_F(ControlTest, OutsideTheTreeAFullRectControlHasItsOwnSize) {
  Control* loose = memnew(Control);
  loose->set_anchors_preset(Control::PRESET_FULL_RECT);
  // Without a parent there is no area for the anchors to stretch over, so the size is zero until
  // the control enters the tree.
  EXPECT_EQ(loose->get_size(), Vector2(0, 0));
  root->add_child(loose);
  EXPECT_EQ(loose->get_size(), Vector2(1152, 648));
}

TEST_F(ControlTest, SizeAndPositionNeverGoBelowTheMinimumSize) {
  Control* box = add("Box", root);
  box->set_position(Vector2(226, -148));
  box->set_size(Vector2(30, 20));
  EXPECT_EQ(box->get_rect(), Rect2(226, -148, 30, 20));
  // Raising the minimum grows the 30 by 20 box at once, without another set_size().
  box->set_custom_minimum_size(Vector2(62, 52));
  EXPECT_EQ(box->get_size(), Vector2(62, 52));
  EXPECT_EQ(box->get_custom_minimum_size(), Vector2(62, 52));
  // Each axis is limited separately: the width 100 is above 62 and is taken, the height 10 is
  // raised to 52.
  box->set_size(Vector2(100, 10));
  EXPECT_EQ(box->get_size(), Vector2(100, 52));
  box->set_position(Vector2(5, 6));
  EXPECT_EQ(box->get_rect(), Rect2(5, 6, 100, 52));
}

TEST_F(ControlTest, BottomLeftPresetKeepsTheControlAtTheBottomLeftCorner) {
  Control* chat = add("Chat", root);
  chat->set_custom_minimum_size(Vector2(300, 100));
  chat->set_anchors_and_offsets_preset(Control::PRESET_BOTTOM_LEFT);
  // The preset takes its size from the custom minimum set before it, so in a window 648 high the
  // top edge is at 648 - 100 = 548.
  EXPECT_EQ(chat->get_rect(), Rect2(0, 548, 300, 100));
}

TEST_F(ControlTest, FocusMovesBetweenControlsAndLeavesWithTheTree) {
  Control* first = add("First", root);
  Control* second = add("Second", root);
  first->set_focus_mode(Control::FOCUS_ALL);
  second->set_focus_mode(Control::FOCUS_ALL);
  first->grab_focus();
  EXPECT_TRUE(first->has_focus());
  EXPECT_EQ(root->gui_get_focus_owner(), first);
  second->grab_focus();
  EXPECT_FALSE(first->has_focus());
  EXPECT_EQ(root->gui_get_focus_owner(), second);

  // remove_child hands the node back without freeing it. The root must drop it as focus owner at
  // this point, and the test then deletes it.
  root->remove_child(second);
  EXPECT_EQ(root->gui_get_focus_owner(), nullptr);
  memdelete(second);
}

TEST_F(ControlTest, AControlWithoutFocusModeCannotGrabFocus) {
  Control* plain = add("Plain", root);
  // A plain Control starts without a focus mode, so the grab is refused with a logged error
  // instead of moving the focus.
  plain->grab_focus();
  EXPECT_FALSE(plain->has_focus());
  EXPECT_TRUE(log.contains(LogKind::ERROR, "FOCUS_NONE"));
  plain->set_focus_mode(Control::FOCUS_ALL);
  plain->grab_focus();
  plain->release_focus();
  EXPECT_EQ(root->gui_get_focus_owner(), nullptr);
}

TEST_F(ControlTest, ThemeOverridesAreReachableAsPropertiesAndTheTypedAdders) {
  Label* label = add<Label>("Value", root);
  // The part before the slash picks the kind of override and the part after it names the item.
  // Property paths and typed methods share one store: the font size is added with the typed method
  // and read by path, the constant the other way round.
  label->set("theme_override_colors/font_color", Color(1, 0, 0));
  label->add_theme_font_size_override("font_size", 18);
  label->call("set", "theme_override_constants/separation", 4);
  EXPECT_EQ(Color(label->get("theme_override_colors/font_color")), Color(1, 0, 0));
  EXPECT_EQ(int64_t(label->get("theme_override_font_sizes/font_size")), 18);
  EXPECT_EQ(label->get_theme_constant("separation"), 4);
  // An override that was not set reads as nil, not as some default colour.
  EXPECT_EQ(label->get("theme_override_colors/font_shadow_color").get_type(), Variant::NIL);

  label->set("theme_override_colors/font_color", 7);  // wrong kind: ignored
  EXPECT_EQ(label->get_theme_color("font_color"), Color(1, 0, 0));
  // Nil removes the override, whereas the value of a wrong kind above left the old colour in
  // place.
  label->set("theme_override_colors/font_color", Variant());
  EXPECT_FALSE(label->has_theme_color_override("font_color"));

  Node* plain = add<Node>("Plain", root);
  // Only controls have these properties; on a plain Node the write has no effect and the read
  // gives nil.
  plain->set("theme_override_colors/font_color", Color(1, 0, 0));
  EXPECT_EQ(plain->get("theme_override_colors/font_color").get_type(), Variant::NIL);
}

TEST_F(ControlTest, LabelKeepsTextAlignmentAndItsOwnCopyOfSettings) {
  Label* top = add<Label>("TopLabel", root);
  top->set("text", "Alpha Base");
  EXPECT_EQ(top->get_text(), String("Alpha Base"));
  top->set_horizontal_alignment(HORIZONTAL_ALIGNMENT_CENTER);
  top->set_vertical_alignment(VERTICAL_ALIGNMENT_BOTTOM);
  EXPECT_EQ(int64_t(top->get("horizontal_alignment")), 1);
  EXPECT_EQ(int64_t(top->get("vertical_alignment")), 2);

  EXPECT_TRUE(top->get_label_settings().is_null());
  Ref<LabelSettings> shared(memnew(LabelSettings));
  shared->set_font_color(Color(0, 1, 0));
  // The label is given this separate copy, so turning it red leaves the shared settings green.
  // Changing the shared object instead would affect everything that holds it.
  Ref<LabelSettings> own = shared->duplicate(false);
  own->set_font_color(Color(1, 0, 0));
  top->set_label_settings(own);
  EXPECT_EQ(shared->get_font_color(), Color(0, 1, 0));
  EXPECT_EQ(top->get_label_settings()->get_font_color(), Color(1, 0, 0));
  EXPECT_EQ(top->get_class(), String("Label"));
  EXPECT_TRUE(top->is_class("Control"));
}

}  // namespace
