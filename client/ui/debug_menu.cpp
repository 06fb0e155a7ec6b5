/*
 * Turns presses of one toggle button into spawn or kill requests, sent as signals. The ship id is
 * read from the number box at the moment of the press, so editing the box alone requests nothing.
 */
#include "client/ui/debug_menu.h"

#include "client/entry/register_class.h"
#include "client/hud/child_lookup.h"
#include "client/hud/widget_binding.h"
#include "core/util/exact_math.h"
#include "engine/gui/button.h"
#include "engine/gui/spin_box.h"

namespace kest::client::ui {

using godot::ClassDB;
using godot::PropertyInfo;
using godot::Variant;
using hud::require_child;

void KestDebugMenu::_ready() {
  require_child<godot::Button>(*this, "%SpawnState").connect("pressed", godot::Callable(this, "_on_spawn_state"), 0);
}

void KestDebugMenu::_on_spawn_state() {
  // A toggle button has already changed state when "pressed" goes out, so pressed here means it
  // was just switched on.
  if (!require_child<godot::Button>(*this, "%SpawnState").is_pressed()) {
    emit_signal("kill_requested");
    return;
  }
  const double value = require_child<godot::SpinBox>(*this, "%ShipId").get_value();
  // The box holds a double, while the signal declares an integer.
  emit_signal("spawn_requested", core::saturating_cast<int64_t>(value));
}

void KestDebugMenu::_bind_methods() {
  ClassDB::bind_method(D_METHOD("_on_spawn_state"), &KestDebugMenu::_on_spawn_state);
  ADD_SIGNAL(godot::MethodInfo("spawn_requested", PropertyInfo(Variant::INT, "ship_id")));
  ADD_SIGNAL(godot::MethodInfo("kill_requested"));
}

KEST_REGISTER_CLASS(KestDebugMenu, godot::CanvasLayer,
                    KEST_CLASS_DOC(KestDebugMenu, "Debug overlay — spawn/kill toggle."));

}  // namespace kest::client::ui
