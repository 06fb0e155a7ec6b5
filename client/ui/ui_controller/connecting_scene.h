// The connecting screen of test mode: it waits until the world has a local
// player, then names the flight or the docked screen, once.
#pragma once

#include "client/ui/ui_controller/ui_scene.h"

namespace kest::client::ui {

// Docked when the docked station id is 0 or more, else undocked: the screen
// a new local player starts on.
UiPhase phase_of_local_player(int64_t docked_station_id);

class ConnectingScene : public UiScene {
 public:
  void enter(godot::Node* owner, KestWorld* world) override;
  void leave(godot::Node* owner) override;
  std::optional<UiPhase> update(float delta, KestWorld* world) override;

 private:
  bool moved_on_ = false;
};

}  // namespace kest::client::ui
