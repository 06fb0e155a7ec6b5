/*
 * Cycles the chosen ship code through VALID_SHIPS and mirrors it in the preview nodes. Both
 * buttons end in step, which finds the position of the current code, moves on from it and redraws;
 * _ready draws the starting choice once. The code is the only state, so its position is searched
 * for anew at each step.
 */
#include "client/ui/ship_selector.h"

#include <string>

#include "client/entry/register_class.h"
#include "client/hud/child_lookup.h"
#include "client/hud/widget_binding.h"
#include "engine/core/utility_functions.h"
#include "engine/gui/button.h"
#include "engine/scene/node_2d.h"

namespace kest::client::ui {

using godot::ClassDB;
using hud::find_child;

void KestShipSelector::_ready() {
  if (auto* prev = find_child<godot::Button>(*this, "%PrevShip")) {
    prev->connect("pressed", godot::Callable(this, "_prev_ship"), 0);
  }
  if (auto* next = find_child<godot::Button>(*this, "%NextShip")) {
    next->connect("pressed", godot::Callable(this, "_next_ship"), 0);
  }
  update_display();
}

void KestShipSelector::step(std::size_t by, const char* direction) {
  std::size_t position = 0;
  while (position < VALID_SHIPS.size() && VALID_SHIPS[position].code != current_ship_) ++position;
  // From code 3 at position 0, next gives (0 + 1) % 4 = 1, code 15, and previous gives (0 + 3) % 4
  // = 3, code 7. The modulo also keeps the index in range if the search ran to the end without a
  // match.
  current_ship_ = VALID_SHIPS[(position + by) % VALID_SHIPS.size()].code;
  godot::print(godot::String(std::string("[ShipSelector] ") + direction + " → ship=" + std::to_string(current_ship_)));
  update_display();
}

void KestShipSelector::_next_ship() { step(1, "next"); }

// Going back is a forward step of size minus one, which keeps the unsigned index from dropping
// below zero.
void KestShipSelector::_prev_ship() { step(VALID_SHIPS.size() - 1, "prev"); }

void KestShipSelector::update_display() {
  if (!is_inside_tree()) return;
  for (const ShipChoice& choice : VALID_SHIPS) {
    auto* preview = find_child<godot::Node2D>(*this, choice.preview);
    if (preview == nullptr) {
      godot::print(godot::String(std::string("[ShipSelector] show_ship: node '") + choice.preview +
                                 "' not found for ship_id=" + std::to_string(choice.code)));
      // A missing preview is skipped so that the remaining ones still get their visibility.
      continue;
    }
    preview->set_visible(choice.code == current_ship_);
  }
}

void KestShipSelector::_bind_methods() {
  ClassDB::bind_method(D_METHOD("get_ship"), &KestShipSelector::get_ship);
  ClassDB::bind_method(D_METHOD("_prev_ship"), &KestShipSelector::_prev_ship);
  ClassDB::bind_method(D_METHOD("_next_ship"), &KestShipSelector::_next_ship);
  ClassDB::bind_method(D_METHOD("update_display"), &KestShipSelector::update_display);
}

KEST_REGISTER_CLASS(KestShipSelector, godot::PanelContainer,
                    KEST_CLASS_DOC(KestShipSelector,
                                   "Ship selector panel — prev/next cycling through valid ship types."));

}  // namespace kest::client::ui
