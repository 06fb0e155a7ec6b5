// UiScene: the interface of every screen the UI controller switches between
// and of every tab of the docked screen, and UiPhase, the screen to switch to.
//
// The holder of a screen (the controller, or the docked screen for its tabs)
// calls `enter` once with the node the screen builds under and the world,
// `update` once per frame while the screen is current, and `leave` with the
// same owner before it destroys the screen.
#pragma once

#include <cstdint>
#include <optional>

namespace godot {
class Node;
}

namespace kest::client {
class KestWorld;
}

namespace kest::client::ui {

enum class UiPhase : uint8_t {
  MainMenu = 0,
  Connecting = 1,
  Undocked = 2,
  Docked = 3,
};

class UiScene {
 public:
  virtual ~UiScene() = default;

  // Builds the screen's nodes under `owner`; may read and call the world.
  virtual void enter(godot::Node* owner, KestWorld* world) = 0;
  // Frees (deferred) the nodes `enter` built and drops the handles to them.
  virtual void leave(godot::Node* owner) = 0;
  // Once per frame while current: the phase to switch to, or none to stay.
  virtual std::optional<UiPhase> update(float delta, KestWorld* world) = 0;
};

}  // namespace kest::client::ui
