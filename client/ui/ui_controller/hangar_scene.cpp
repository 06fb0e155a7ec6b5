/*
 * Builds the ship tab's controls in code and polls them on every update instead of connecting
 * signals. An update first takes the world's pending reply, then drives either the slot view or
 * the purchase panel, as purchase_open_ says, and last redraws if needs_refresh_ was set. Presses
 * change local state or ask something of the world; the redraw reads funds, active slot and ship
 * back from the world's record. Nodes are held through handles that can be empty, so the drawing
 * helpers look each one up and skip it when its view is closed.
 */
#include "client/ui/ui_controller/hangar_scene.h"

#include <algorithm>
#include <utility>

#include "client/engine_text.h"
#include "client/hud/theme_overrides.h"
#include "client/ui/ui_controller/hangar_texts.h"
#include "client/ui/ui_controller/pressed_button.h"
#include "client/ui/ui_controller/screen_controls.h"
#include "client/ui/ui_controller/tab_nodes.h"
#include "client/world/kest_world.h"
#include "client/world/requests.h"
#include "engine/core/utility_functions.h"
#include "engine/gui/button.h"
#include "engine/gui/containers.h"
#include "engine/gui/label.h"

namespace kest::client::ui {

using godot::Button;
using godot::Label;
using godot::String;
using godot::Vector2;

namespace {

constexpr int CENTER = 1;  // HORIZONTAL_ALIGNMENT_CENTER, BoxContainer::ALIGNMENT_CENTER
const godot::Color ACTIVE_GREEN(0.0f, 1.0f, 0.0f, 1.0f);
const godot::Color ERROR_ORANGE(1.0f, 0.5f, 0.2f, 1.0f);

template <class T>
T* add_node(godot::Node* parent, const char* name) {
  // The parent owns the node after add_child, so the returned pointer is borrowed. A null name
  // leaves the naming to the engine.
  T* node = memnew(T);
  if (name != nullptr) node->set_name(name);
  parent->add_child(node);
  return node;
}

Label* add_label(godot::Node* parent, const char* name, bool centered) {
  auto* label = add_node<Label>(parent, name);
  if (centered) label->set_horizontal_alignment(CENTER);
  return label;
}

template <class Box>
Box* add_centered_box(godot::Node* parent, const char* name) {
  auto* box = add_node<Box>(parent, name);
  box->set_alignment(CENTER);
  return box;
}

Button* add_button(godot::Node* parent, const char* text, const char* name) {
  Button* button = make_button(text, name);
  parent->add_child(button);
  return button;
}

// The visibility test comes first, so a press on a hidden button is not taken at all. refresh
// hides the actions that do not fit the slot, and this keeps them from firing. is_visible reads
// the button's own flag, not that of its parents.
bool take_visible_press(const InstanceHandle<Button>& handle) {
  Button* button = handle.get_or_null();
  return button != nullptr && button->is_visible() && take_press(handle);
}

template <class T>
void set_text(const InstanceHandle<T>& handle, const std::string& text) {
  if (T* node = handle.get_or_null()) node->set_text(String(text));
}

template <class T>
void set_shown(const InstanceHandle<T>& handle, bool shown) {
  if (T* node = handle.get_or_null()) node->set_visible(shown);
}

}  // namespace

// The panel's whole tree is put together first and attached to the owner in one step, then filled
// by refresh. The world must not be null, as it is dereferenced here.
void HangarScene::enter(godot::Node* owner, KestWorld* world) {
  godot::print("[UI] Entered hangar sub-scene");
  auto* panel = memnew(godot::PanelContainer);
  panel->set_name("HangarPanel");
  panel->set_custom_minimum_size(Vector2(400, 500));
  panel->set_position(Vector2(190, 40));
  auto* box = add_node<godot::VBoxContainer>(panel, "VBox");
  funds_label_ = add_label(box, "FundsLabel", true);
  auto* nav = add_centered_box<godot::HBoxContainer>(box, "Nav");
  prev_button_ = add_button(nav, "<", "PrevBtn");
  Label* slot_label = add_label(nav, "SlotLabel", true);
  slot_label->set_custom_minimum_size(Vector2(120, 0));
  slot_label_ = slot_label;
  next_button_ = add_button(nav, ">", "NextBtn");
  ship_name_label_ = add_label(box, "ShipName", true);
  Label* active = add_label(box, "ActiveLabel", true);
  active->add_theme_color_override(hud::FONT_COLOR, ACTIVE_GREEN);
  active_label_ = active;
  ship_stats_label_ = add_label(box, "ShipStats", false);
  auto* actions = add_centered_box<godot::HBoxContainer>(box, "Actions");
  buy_button_ = add_button(actions, "Buy Ship", "BuyBtn");
  sell_button_ = add_button(actions, "Sell Ship", "SellBtn");
  select_button_ = add_button(actions, "Use Ship", "SelectBtn");
  close_button_ = add_button(box, "Close", "CloseBtn");
  // The server's refusals of this tab's requests, shown to the player.
  Label* error = add_label(box, "ErrorLabel", true);
  error->add_theme_color_override(hud::FONT_COLOR, ERROR_ORANGE);
  error->set_visible(false);
  error_label_ = error;
  owner->add_child(panel);
  panel_ = panel;
  refresh(*world);
}

// The labels and buttons are children of the panel, so only the panel goes through free_held and
// their handles are just dropped. The purchase panel is a sibling and is not touched here.
void HangarScene::close_slot_view() {
  free_held(panel_);
  for (auto* label :
       {&slot_label_, &ship_name_label_, &ship_stats_label_, &funds_label_, &active_label_, &error_label_}) {
    label->reset();
  }
  for (auto* button : {&buy_button_, &sell_button_, &select_button_, &prev_button_, &next_button_, &close_button_}) {
    button->reset();
  }
}

void HangarScene::leave(godot::Node*) {
  close_slot_view();
  close_purchase();
  godot::print("[UI] Leaving hangar sub-scene");
}

// Empties the world's single reply slot and puts back what this tab does not consume. A completed
// purchase, sale or swap is consumed and forces a redraw. A server error is shown but also put
// back, so it returns on the next update, and reported_error_ holds its reason to stop a second
// print. Once another reply or none turns up, that memory is cleared, and the same reason arriving
// later is shown again.
void HangarScene::take_reply(KestWorld& world) {
  namespace pr = world::pending_reply;
  world::PendingReply reply = world.with_record("HangarScene reply", world::take_pending_reply);
  if (std::holds_alternative<pr::ShipBought>(reply) || std::holds_alternative<pr::ShipSold>(reply) ||
      std::holds_alternative<pr::SlotSwapped>(reply)) {
    needs_refresh_ = true;
    reported_error_.reset();
    return;
  }
  if (const auto* error = std::get_if<pr::ServerError>(&reply)) {
    if (reported_error_ != error->reason) {
      godot::print(String("[Hangar] server rejected request: " + error->reason));
      set_text(error_label_, error->reason);
      set_shown(error_label_, true);
      reported_error_ = error->reason;
    }
  } else {
    reported_error_.reset();
  }
  // Nothing was taken, so there is nothing to put back.
  if (std::holds_alternative<pr::None>(reply)) return;
  world.with_record("HangarScene put back",
                    [&](world::WorldRecord& record) { record.pending_reply = std::move(reply); });
}

void HangarScene::show_slot_view() {
  // Undoes the hiding done by open_purchase. The redraw it asks for runs at the end of the same
  // update.
  set_shown(panel_, true);
  needs_refresh_ = true;
}

// The reply is taken first and the redraw runs last, so a confirmed sale or a turned slot appears
// within the same update. While the purchase panel is open, the slot view's buttons are not
// polled. The tab itself never asks for a phase change.
std::optional<UiPhase> HangarScene::update(float, KestWorld* world) {
  take_reply(*world);
  if (purchase_open_) {
    update_purchase(*world);
  } else {
    update_slot_view(*world);
  }
  if (needs_refresh_) {
    refresh(*world);
    needs_refresh_ = false;
  }
  return std::nullopt;
}

void HangarScene::update_purchase(KestWorld& world) {
  // Back is handled first and returns at once, because close_purchase drops the handles that the
  // checks below would read.
  if (take_press(purchase_back_)) {
    purchase_open_ = false;
    close_purchase();
    show_slot_view();
    return;
  }
  if (take_press(purchase_prev_) && page_ > 0) {
    --page_;
    build_cards(world);
  }
  // Comparing page_ + 1 avoids subtracting from an unsigned count of 0 when there are no offers.
  // With 7 offers there are 3 pages, and page_ stops at 2.
  if (take_press(purchase_next_) && page_ + 1 < page_count(offers_.size())) {
    ++page_;
    build_cards(world);
  }
  scan_cards(world);
}

// Relies on the layout made by build_cards: a row named ShipCards, one child per offer in page
// order, and the purchase button as the last child of its card. At most one purchase is handled
// per call.
void HangarScene::scan_cards(KestWorld& world) {
  godot::VBoxContainer* cards = cards_.get_or_null();
  if (cards == nullptr) return;
  godot::Node* row = cards->get_node_or_null(godot::NodePath("ShipCards"));
  if (row == nullptr) {
    godot::print("[Hangar] purchase scan: ShipCards HBox not found in container");
    return;
  }
  for (int i = 0; i < row->get_child_count(); ++i) {
    godot::Node* card = row->get_child(i);
    if (card->get_child_count() == 0) {
      godot::print(String("[Hangar] card " + std::to_string(i) + ": no children, skipping"));
      continue;
    }
    godot::Node* last = card->get_child(card->get_child_count() - 1);
    auto* button = godot::Object::cast_to<Button>(last);
    if (button == nullptr) {
      godot::print(String("[Hangar] card " + std::to_string(i) + ": last child is not a Button (class='" +
                          to_text(last->get_class()) + "')"));
      continue;
    }
    if (button->is_disabled() || !button->is_pressed()) continue;
    // Clears the press so that a later scan does not count the same click again.
    button->set_pressed(false);
    // Turns the card's place on the page into an index into offers_: the third card of the second
    // page is 2 + 1 * 3 = 5.
    const std::size_t index = static_cast<std::size_t>(i) + page_ * CARDS_PER_PAGE;
    if (index >= offers_.size()) {
      godot::print(String("[Hangar] purchase click out of bounds: idx=" + std::to_string(index) + " but only " +
                          std::to_string(offers_.size()) + " ships"));
      continue;
    }
    const world::ShipOffer& offer = offers_[index];
    godot::print(String("[Hangar] purchase clicked: ship_id='" + offer.def_id + "' slot=" + std::to_string(slot_) +
                        " idx=" + std::to_string(index)));
    // The request names the ship by its definition id and the target by the slot on view; the
    // card's index stays local to this tab.
    world.with_record("HangarScene buy", [&](world::WorldRecord& record) {
      world::queue_buy_ship(record, offer.def_id, static_cast<int64_t>(slot_));
    });
    purchase_open_ = false;
    close_purchase();
    show_slot_view();
    // The loop must not go on, since the row it walks belongs to the panel just closed.
    return;
  }
}

void HangarScene::update_slot_view(KestWorld& world) {
  if (take_press(prev_button_)) {
    // Adding the slot count before subtracting keeps the unsigned slot from wrapping below zero:
    // with four slots, slot 0 goes to (0 + 4 - 1) % 4 = 3.
    slot_ = (slot_ + world::kHangarSlots - 1) % world::kHangarSlots;
    needs_refresh_ = true;
  }
  if (take_press(next_button_)) {
    slot_ = (slot_ + 1) % world::kHangarSlots;
    needs_refresh_ = true;
  }
  if (take_visible_press(buy_button_)) open_purchase(world);
  if (take_visible_press(sell_button_)) world.sell_hangar_ship(static_cast<int64_t>(slot_));
  if (take_visible_press(select_button_)) world.swap_to_hangar_slot(static_cast<int64_t>(slot_));
  // Checked last, because it drops the handles that the lines above read.
  if (take_press(close_button_)) close_slot_view();
}

// Hides the slot panel and builds the purchase panel beside it, under the same parent. The parent
// is found through the slot panel, since the owner passed to enter is not kept.
void HangarScene::open_purchase(KestWorld& world) {
  purchase_open_ = true;
  godot::PanelContainer* panel = panel_.get_or_null();
  if (panel != nullptr) panel->set_visible(false);
  godot::Node* parent = panel != nullptr ? panel->get_parent() : nullptr;
  close_purchase();
  // The list is fixed here for as long as the panel is open. build_cards and scan_cards both index
  // into it, so changing it while cards are shown would make a click buy a different ship.
  offers_ = purchase_offers(world::ship_catalog(world.record().defs), slot_);
  page_ = 0;
  if (parent == nullptr) return;

  auto* purchase = memnew(godot::PanelContainer);
  purchase->set_name("PurchasePanel");
  purchase->set_position(Vector2(10, 10));
  purchase->set_custom_minimum_size(Vector2(750, 550));
  auto* outer = add_node<godot::VBoxContainer>(purchase, "OuterVBox");
  auto* header = add_centered_box<godot::HBoxContainer>(outer, nullptr);
  purchase_prev_ = add_button(header, "< Prev", "PurchasePrev");
  Label* title = add_label(header, nullptr, true);
  title->set_text(slot_ == world::kCapitalSlot ? "Purchase Capital Ship" : "Purchase Fighter");
  title->set_custom_minimum_size(Vector2(200, 0));
  purchase_next_ = add_button(header, "Next >", "PurchaseNext");
  cards_ = add_node<godot::VBoxContainer>(outer, "Cards");
  purchase_back_ = add_button(outer, "Back", "PurchaseBack");
  parent->add_child(purchase);
  purchase_panel_ = purchase;
  // Has to follow the assignment of cards_, without which build_cards returns with nothing built.
  build_cards(world);
}

// Leaves purchase_open_ alone: Back and a purchase clear it themselves, while open_purchase calls
// this with the flag already set.
void HangarScene::close_purchase() {
  free_held(purchase_panel_);
  cards_.reset();
  purchase_back_.reset();
  purchase_prev_.reset();
  purchase_next_.reset();
}

void HangarScene::build_cards(KestWorld& world) {
  godot::VBoxContainer* cards = cards_.get_or_null();
  if (cards == nullptr) return;
  // Each old row is detached before queue_free, which deletes only later. Left attached, it would
  // keep the child count above zero and this loop running, and it would still hold the name
  // ShipCards, so the new row would be renamed and scan_cards would miss it.
  while (cards->get_child_count() > 0) {
    godot::Node* old = cards->get_child(0);
    cards->remove_child(old);
    old->queue_free();
  }
  const std::size_t first = page_ * CARDS_PER_PAGE;
  // The last page may be short: with 7 offers and page_ 2, first is 6 and last is min(9, 7) = 7,
  // which gives one card.
  const std::size_t last = std::min(first + CARDS_PER_PAGE, offers_.size());
  const int64_t funds = world.account_funds();
  auto* row = memnew(godot::HBoxContainer);
  row->set_name("ShipCards");
  row->set_alignment(CENTER);
  for (std::size_t k = first; k < last; ++k) {
    const world::ShipOffer& offer = offers_[k];
    auto* card = add_node<godot::VBoxContainer>(row, nullptr);
    card->set_custom_minimum_size(Vector2(230, 0));
    add_label(card, nullptr, true)->set_text(String(card_title_text(offer)));
    add_label(card, nullptr, false)->set_text(String(card_stats_text(offer)));
    // The button must stay the last child added to the card, as that is where scan_cards looks for
    // it.
    Button* buy = add_button(card, "Purchase Ship", ("Buy_" + std::to_string(k)).c_str());
    // Judged by the funds read when this page was built; scan_cards passes over disabled buttons.
    buy->set_disabled(!can_afford(funds, offer));
  }
  cards->add_child(row);
}

// Redraws the slot view from the world's current state. An empty slot offers only Buy; a filled
// one hides Buy and offers Sell and Use unless its ship is the active one.
void HangarScene::refresh(KestWorld& world) {
  const int64_t funds = world.account_funds();
  const int64_t active_slot = world.account_selected_slot();
  set_text(funds_label_, funds_text(funds));
  set_text(slot_label_, slot_label_text(slot_));
  const std::string ship_def_id = to_text(world.hangar_ship_def_at(static_cast<int64_t>(slot_)));
  if (ship_def_id.empty()) {
    set_text(ship_name_label_, "[ Empty ]");
    set_text(ship_stats_label_, "");
    set_shown(active_label_, false);
    set_shown(buy_button_, true);
    set_shown(sell_button_, false);
    set_shown(select_button_, false);
    return;
  }
  const world::WorldRecord& record = world.record();
  if (const core::ShipDef* def = record.defs.find_ship(ship_def_id)) {
    const world::ShipOffer offer = world::ship_offer(record.defs, *def);
    const std::optional<core::ShipLoadout> loadout = world::hangar_loadout(record, slot_);
    // The value shown is the price of the fitted loadout, not the catalogue cost of the ship. A
    // missing loadout or price counts as 0.
    const uint64_t value = loadout ? record.defs.find_loadout_price(*loadout).value_or(0) : 0;
    set_text(ship_name_label_, offer.name);
    set_text(ship_stats_label_, slot_stats_text(value, offer));
  } else {
    // A ship without a known definition is shown by its raw id with no stats, and its buttons
    // below still follow the active slot.
    set_text(ship_name_label_, ship_def_id);
    set_text(ship_stats_label_, "");
  }
  const bool active = static_cast<int64_t>(slot_) == active_slot;
  if (active) set_text(active_label_, "* ACTIVE *");
  set_shown(active_label_, active);
  set_shown(buy_button_, false);
  set_shown(sell_button_, !active);
  set_shown(select_button_, !active);
}

}  // namespace kest::client::ui
