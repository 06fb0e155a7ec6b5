// The screens' test ground: the library started, the game project's scenes
// registered (the game UI scene among them), a running scene tree with the
// "World", a recording "GameBridge" and a fixed "ClockSync" under its root,
// and a Node2D standing for the UI controller that screens build under.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "../world/frame_fixture.h"
#include "client/ui/ui_controller/ui_scene.h"
#include "engine/gui/button.h"
#include "engine/gui/label.h"
#include "engine/scene/node_2d.h"

namespace kest::client::testing {

class ScreenTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    owner = memnew(godot::Node2D);
    owner->set_name("UiController");
    root()->add_child(owner);
  }

  // The requests the world queued since the last call, which are then dropped.
  std::vector<world::WorldRequest> take_requests() {
    return with([](world::WorldRecord& w) { return std::exchange(w.requests, {}); });
  }
  template <class Request>
  std::vector<Request> requests_of(const std::vector<world::WorldRequest>& requests) const {
    std::vector<Request> found;
    for (const auto& request : requests) {
      if (const auto* match = std::get_if<Request>(&request)) found.push_back(*match);
    }
    return found;
  }

  godot::Input& input() { return *godot::Input::get_singleton(); }

  // Ends the frame: the nodes queued for deletion are freed.
  void flush() { tree_->flush_deletions(); }

  godot::Node2D* owner = nullptr;
};

// One line per content node: a label's text, or a row's labels and buttons
// joined with " | ", a disabled button marked "(off)".
inline std::string describe(godot::Node& node) {
  if (auto* label = godot::Object::cast_to<godot::Label>(&node)) return label->get_text().str();
  if (auto* button = godot::Object::cast_to<godot::Button>(&node)) {
    return "[" + button->get_text().str() + "]" + (button->is_disabled() ? "(off)" : "");
  }
  std::string line;
  for (int64_t i = 0; i < node.get_child_count(); ++i) {
    line += (i > 0 ? " | " : "") + describe(*node.get_child(i));
  }
  return line;
}

class TabTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    container = memnew(godot::Node2D);
    container->set_name("SubSceneContainer");
    owner->add_child(container);
  }
  // The tab's content lines after `update`, once the replaced nodes are gone.
  std::vector<std::string> view(const char* box_path) {
    flush();
    std::vector<std::string> lines;
    godot::Node* box = container->get_child(0)->get_node_or_null(box_path);
    for (int64_t i = 0; i < box->get_child_count(); ++i) lines.push_back(describe(*box->get_child(i)));
    return lines;
  }
  // The content button whose text is `text` in the row whose first label is `row`.
  godot::Button* button_in(const char* box_path, const std::string& row, const std::string& text) {
    flush();
    godot::Node* box = container->get_child(0)->get_node_or_null(box_path);
    for (int64_t i = 0; i < box->get_child_count(); ++i) {
      godot::Node* line = box->get_child(i);
      if (auto* button = godot::Object::cast_to<godot::Button>(line)) {
        if (row.empty() && button->get_text().str() == text) return button;
        continue;
      }
      if (line->get_child_count() == 0 || describe(*line->get_child(0)) != row) continue;
      for (int64_t j = 1; j < line->get_child_count(); ++j) {
        auto* button = godot::Object::cast_to<godot::Button>(line->get_child(j));
        if (button != nullptr && button->get_text().str() == text) return button;
      }
    }
    return nullptr;
  }

  godot::Node2D* container = nullptr;
};

// The texts of the Labels among `parent`'s children, in child order.
inline std::vector<std::string> label_texts(const godot::Node& parent) {
  std::vector<std::string> texts;
  for (int64_t i = 0; i < parent.get_child_count(); ++i) {
    if (auto* label = godot::Object::cast_to<godot::Label>(parent.get_child(i)))
      texts.push_back(label->get_text().str());
  }
  return texts;
}

}  // namespace kest::client::testing
