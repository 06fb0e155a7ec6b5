// The station store of the trade panels: the ten catalogue items, each with
// its icon, name, price and Buy button, and the player's credit count, the
// only one the panels hold. A purchase is announced with item_purchased; a
// cargo cell dropped onto the panel is announced with item_sold. The trade
// coordinator puts bought items into the cargo grid and settles sales.
#pragma once

#include <cstdint>
#include <optional>

#include "client/entry/class_documentation.h"
#include "engine/gui/containers.h"

namespace kest::client::trade {

struct VendorState {
  int64_t credits = 10000;
  // While item_purchased goes out: the price just charged, which a receiver
  // that cannot store the item gives back (once).
  std::optional<uint64_t> refundable_price;
  // While item_sold goes out: the units the dropped cargo cell offers. A
  // sale reported outside a drop is one unit.
  int32_t offered_units = 1;
};

class KestVendorPanel : public godot::PanelContainer {
  GDCLASS(KestVendorPanel, godot::PanelContainer)

 public:
  // Registered at the Editor level.
  static ClassDocumentation class_documentation();
  void _on_buy_pressed(int32_t index);
  int64_t get_credits() const { return state_.credits; }
  void set_credits(int64_t value);
  void add_credits(int64_t amount);

  void _ready() override;
  bool _can_drop_data(const godot::Vector2& at_position, const godot::Variant& data) const override;
  void _drop_data(const godot::Vector2& at_position, const godot::Variant& data) override;

  // Gives back the price of the purchase being announced, at most once;
  // nothing outside an announcement.
  void refund_purchase();
  int32_t offered_units() const { return state_.offered_units; }

 protected:
  static void _bind_methods();

 private:
  void build_tree();
  godot::Control* make_row(int32_t index);
  // Shows the credits on the label; nothing outside the tree or without it.
  void refresh_credits();

  VendorState state_;
};

}  // namespace kest::client::trade
