// KestDebugMenu: a debug overlay whose one toggle asks for a ship to be
// spawned (toggle on, with the number box's ship id) or killed (toggle off).
// It only emits the request; the game's scripts act on it.
#pragma once

#include "engine/scene/canvas_layer.h"

namespace kest::client::ui {

class KestDebugMenu : public godot::CanvasLayer {
  GDCLASS(KestDebugMenu, godot::CanvasLayer)

 public:
  void _ready() override;
  void _on_spawn_state();

 protected:
  static void _bind_methods();
};

}  // namespace kest::client::ui
