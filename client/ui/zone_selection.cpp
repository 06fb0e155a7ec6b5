/*
 * Fills one row of the zone list and passes on its join button. The setters write straight to
 * child nodes looked up by unique name on each call, and the row keeps no copy of the values. A
 * press travels from the button through _on_join_pressed to the row's own join_pressed signal, so
 * a listener needs no knowledge of the button.
 */
#include "client/ui/zone_selection.h"

#include "client/entry/register_class.h"
#include "client/hud/child_lookup.h"
#include "client/hud/widget_binding.h"
#include "engine/gui/button.h"
#include "engine/gui/label.h"
#include "engine/gui/texture_rect.h"

namespace kest::client::ui {

using godot::ClassDB;
using godot::String;
using hud::require_child;

// 7 becomes two spaces and "7", while 1234 stays as it is. A minus sign counts as a character, so
// -5 gets one space.
std::string width_three(int32_t value) {
  std::string text = std::to_string(value);
  if (text.size() < 3) text.insert(0, 3 - text.size(), ' ');
  return text;
}

// The row scene provides its five nodes; one missing or of another class is
// a broken scene and stops the call with a fatal error naming it.
void KestZoneSelection::_ready() {
  // The callable finds its target by name, so _on_join_pressed must also be bound in
  // _bind_methods.
  require_child<godot::Button>(*this, "%JoinButton").connect("pressed", godot::Callable(this, "_on_join_pressed"), 0);
}

void KestZoneSelection::_on_join_pressed() { emit_signal("join_pressed"); }

void KestZoneSelection::set_zone_number(int32_t zone_number) {
  require_child<godot::Label>(*this, "%ZoneName").set_text(String("Zone " + width_three(zone_number)));
}

// Both numbers are padded separately, so counts up to 999 give texts of equal length: 5 of 32
// reads "  5 /  32".
void KestZoneSelection::set_num_players(int32_t num_players, int32_t max_players) {
  require_child<godot::Label>(*this, "%NumPlayers")
      .set_text(String(width_three(num_players) + " / " + width_three(max_players)));
}

// Shows exactly one of the two indicators. A disabled button emits no "pressed", so an offline row
// does not send join_pressed.
void KestZoneSelection::set_online(bool online) {
  require_child<godot::TextureRect>(*this, "%Online").set_visible(online);
  require_child<godot::TextureRect>(*this, "%Offline").set_visible(!online);
  auto& join = require_child<godot::Button>(*this, "%JoinButton");
  join.set_text(online ? "Join" : "Offline");
  join.set_disabled(!online);
}

// The names registered here are what the engine and scripts use for calls and connections;
// renaming one breaks string-based uses such as the connect in _ready.
void KestZoneSelection::_bind_methods() {
  ClassDB::bind_method(D_METHOD("_on_join_pressed"), &KestZoneSelection::_on_join_pressed);
  ClassDB::bind_method(D_METHOD("set_zone_number", "zone_number"), &KestZoneSelection::set_zone_number);
  ClassDB::bind_method(D_METHOD("set_num_players", "num_players", "max_players"), &KestZoneSelection::set_num_players);
  ClassDB::bind_method(D_METHOD("set_online", "online"), &KestZoneSelection::set_online);
  ADD_SIGNAL(godot::MethodInfo("join_pressed"));
}

KEST_REGISTER_CLASS(KestZoneSelection, godot::HBoxContainer,
                    KEST_CLASS_DOC(KestZoneSelection,
                                   "Zone row: online/offline indicator, zone name, player count, join button."));

}  // namespace kest::client::ui
