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
