// TeamScene: the docked screen's Team tab. It shows the local player's team
// and joins team Alpha (1) or Beta (2) through the world, which applies the
// change at once and tells the zone server.
#pragma once

#include <cstdint>
#include <optional>

#include "client/instance_handle.h"
#include "client/ui/ui_controller/ui_scene.h"
#include "engine/gui/control.h"

namespace godot {
class Button;
class Label;
}  // namespace godot

namespace kest::client::ui {

// "Alpha" for 1, "Beta" for 2, "None" for any other team.
const char* team_name(std::int64_t team);

class TeamScene : public UiScene {
 public:
  void enter(godot::Node* container, KestWorld* world) override;
  void leave(godot::Node* container) override;
  std::optional<UiPhase> update(float delta, KestWorld* world) override;

 private:
  InstanceHandle<godot::Control> panel_;
  InstanceHandle<godot::Label> team_label_;
  InstanceHandle<godot::Button> alpha_button_;
  InstanceHandle<godot::Button> beta_button_;
  std::optional<std::int64_t> shown_team_;
};

}  // namespace kest::client::ui
