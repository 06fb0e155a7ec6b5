/*
 * Checks rich text, line editing, a progress bar and the visibility that items take from their
 * ancestors. Most tests add their controls to a started scene tree and read the state back
 * directly. For the line edit, a log node turns each signal into a string, so one comparison
 * covers both which signals came and in what order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/gui/line_edit.h"
#include "engine/gui/range.h"
#include "engine/gui/rich_text_label.h"
#include "engine/scene/canvas_layer.h"
#include "engine/scene/node_2d.h"
#include "engine/scene/scene_tree.h"

using namespace godot;

namespace {

// Records the signals of a LineEdit in order.
class SignalLog : public Node {
  GDCLASS(SignalLog, Node)

 public:
  std::vector<std::string> seen;
  void on_text(const String& text) { seen.push_back("text:" + text.str()); }
  void on_submitted(const String& text) { seen.push_back("submitted:" + text.str()); }
  void on_toggled(bool on) { seen.push_back(on ? "editing:on" : "editing:off"); }

 protected:
  static void _bind_methods() {
    // The names bound here are the ones the Callables in the line edit test refer to; without them
    // the signals would find no method.
    ClassDB::bind_method(D_METHOD("on_text", "text"), &SignalLog::on_text);
    ClassDB::bind_method(D_METHOD("on_submitted", "text"), &SignalLog::on_submitted);
    ClassDB::bind_method(D_METHOD("on_toggled", "on"), &SignalLog::on_toggled);
  }
};

class GuiControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    internal::set_main_thread();
    if (!ClassDB::class_exists("SignalLog")) ClassDB::register_class<SignalLog>();
    tree = std::make_unique<SceneTree>();
    tree->start();
    root = tree->get_root();
  }

  LogCapture log;
  std::unique_ptr<SceneTree> tree;
  Window* root = nullptr;
};

TEST_F(GuiControlsTest, RichTextKeepsMarkupAndAppendsBesideItsTextProperty) {
  RichTextLabel* label = memnew(RichTextLabel);
  root->add_child(label);
  label->set("bbcode_enabled", true);
  label->set_text("[table=2]\n");
  label->append_text("[cell]see [lb]b][/cell]\n");
  // append_text adds to what is displayed and leaves the text property at the value last set.
  EXPECT_EQ(label->get_text(), String("[table=2]\n"));
  EXPECT_EQ(label->get_displayed_bbcode(), String("[table=2]\n[cell]see [lb]b][/cell]\n"));
  // [lb] stands for a literal "[", so "[lb]b]" reads as "[b]" and is not taken for a bold tag. The
  // table and cell tags vanish, while both newlines stay.
  EXPECT_EQ(label->get_parsed_text(), String("\nsee [b]\n"));

  label->set_text("[table=2]\n");  // the same value: appended content stays
  EXPECT_EQ(label->get_displayed_bbcode(), String("[table=2]\n[cell]see [lb]b][/cell]\n"));
  // Clearing empties the displayed content only; the text property keeps its value.
  label->clear();
  EXPECT_EQ(label->get_displayed_bbcode(), String());
  EXPECT_EQ(label->get_text(), String("[table=2]\n"));
}

TEST_F(GuiControlsTest, LineEditReportsEditingSubmitAndFocusLossInOrder) {
  LineEdit* input = memnew(LineEdit);
  root->add_child(input);
  SignalLog* seen = memnew(SignalLog);
  root->add_child(seen);
  input->connect("text_changed", Callable(seen, "on_text"));
  input->connect("text_submitted", Callable(seen, "on_submitted"));
  input->connect("editing_toggled", Callable(seen, "on_toggled"));

  input->set_text("quiet");  // no signal
  input->edit();
  EXPECT_TRUE(input->has_focus());
  input->select_all();
  // The selection covers "quiet", so typing replaces it and the signal carries "hi" rather than
  // "quiethi". The whole string gives one text_changed.
  input->type_text("hi");
  input->press_enter();
  EXPECT_FALSE(input->is_editing());
  // Enter ends the editing but not the focus, so the two are checked separately.
  EXPECT_TRUE(input->has_focus());
  input->edit();
  input->release_focus();
  input->edit();
  input->press_escape();
  // The first four entries belong to the first edit, where the submit comes before the end of
  // editing. The two on and off pairs after them are edits ended by losing the focus and by
  // Escape, neither of which submits.
  EXPECT_EQ(seen->seen, (std::vector<std::string>{"editing:on", "text:hi", "submitted:hi", "editing:off", "editing:on",
                                                  "editing:off", "editing:on", "editing:off"}));
}

TEST_F(GuiControlsTest, ProgressBarRoundsToItsStepAndClamps) {
  ProgressBar* bar = memnew(ProgressBar);
  struct Case {
    double set;
    double shown;
  };
  // The bar starts with a range of 0 to 100 and rounds to hundredths: 25.004 becomes 25.00, 99.996
  // becomes 100.00 and 33.333 becomes 33.33. -3 and 150 are clamped to the ends.
  for (const Case c : {Case{25.004, 25.0}, Case{99.996, 100.0}, Case{-3, 0}, Case{150, 100}, Case{33.333, 33.33}}) {
    bar->set_value(c.set);
    // Most multiples of 0.01 have no exact double, so a small tolerance is allowed.
    EXPECT_NEAR(bar->get_value(), c.shown, 1e-9) << c.set;
  }
  memdelete(bar);
}

TEST_F(GuiControlsTest, AHiddenCanvasLayerHidesItsItems) {
  CanvasLayer* layer = memnew(CanvasLayer);
  root->add_child(layer);
  Control* inside = memnew(Control);
  layer->add_child(inside);
  EXPECT_TRUE(inside->is_visible_in_tree());
  layer->set("visible", false);
  EXPECT_FALSE(inside->is_visible_in_tree());
  // is_visible() reads the control's own flag, which hiding the layer does not touch.
  EXPECT_TRUE(inside->is_visible());
}

// The ancestors that decide are those of the item's current place in the tree.
TEST_F(GuiControlsTest, AnItemMovedElsewhereTakesItsNewAncestorsVisibility) {
  Node2D* hidden = memnew(Node2D);
  hidden->set_visible(false);
  root->add_child(hidden);
  Node2D* shown = memnew(Node2D);
  root->add_child(shown);
  CanvasLayer* hidden_layer = memnew(CanvasLayer);
  root->add_child(hidden_layer);
  hidden_layer->set("visible", false);
  Node* plain = memnew(Node);
  hidden->add_child(plain);  // a plain node ends the chain of canvas items

  Node2D* item = memnew(Node2D);
  struct Case {
    Node* parent;
    bool visible_in_tree;
  };
  // The same item visits each parent in turn, so an answer kept from the previous place would
  // show: shown must give true right after hidden gave false. plain gives true although it sits
  // under hidden.
  for (const Case c :
       {Case{hidden, false}, Case{shown, true}, Case{hidden_layer, false}, Case{plain, true}, Case{shown, true}}) {
    // A node has one parent at a time, so it is detached before the next add; in the first round
    // there is none yet.
    if (Node* old = item->get_parent()) old->remove_child(item);
    c.parent->add_child(item);
    EXPECT_EQ(item->is_visible_in_tree(), c.visible_in_tree) << c.parent->get_name().str();
  }
  // The last case left the item under shown, so this reaches it through its parent.
  shown->set_visible(false);
  EXPECT_FALSE(item->is_visible_in_tree());
  shown->remove_child(item);
  EXPECT_FALSE(item->is_visible_in_tree());  // outside the tree
  // Once detached, the item is no longer freed with the tree.
  memdelete(item);
}

}  // namespace
