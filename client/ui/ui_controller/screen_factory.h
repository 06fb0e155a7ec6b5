// The flight and docked screens, built by the UI controller when a screen
// asks for them; each comes in its initial state, not yet entered.
#pragma once

#include <memory>

#include "client/ui/ui_controller/ui_scene.h"

namespace kest::client::ui {

std::unique_ptr<UiScene> make_undocked_scene();
std::unique_ptr<UiScene> make_docked_scene();

}  // namespace kest::client::ui
