// TeamScene: the docked screen's Team tab. It shows the local player's team
// and joins team Alpha (1) or Beta (2) through the world, which applies the
// change at once and tells the zone server.
#pragma once

#include <cstdint>
#include <optional>

#include "client/ui/ui_controller/ui_scene.h"
#include "engine/gui/control.h"
#include "engine/object/object_handle.h"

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
  godot::ObjectHandle<godot::Control> panel_;
  godot::ObjectHandle<godot::Label> team_label_;
  godot::ObjectHandle<godot::Button> alpha_button_;
  godot::ObjectHandle<godot::Button> beta_button_;
  std::optional<std::int64_t> shown_team_;
};

}  // namespace kest::client::ui
