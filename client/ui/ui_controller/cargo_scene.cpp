/*
 * Runs the cargo tab from enter through repeated update calls to leave. enter loads the goods and
 * sets up an empty panel; update compares the slot, funds, station and both signatures with the
 * remembered values and rebuilds the contents when one differs. Price, buy and sell requests go to
 * the world without touching the display, which follows once the world's own values change. The
 * button handles belong to one build and are dropped with it.
 */
#include "client/ui/ui_controller/cargo_scene.h"

#include "client/ui/ui_controller/decimal_text.h"
#include "client/ui/ui_controller/pressed_button.h"
#include "client/ui/ui_controller/tab_nodes.h"
#include "client/world/definition_dumps.h"
#include "client/world/kest_world.h"
#include "engine/core/error_macros.h"
#include "engine/core/utility_functions.h"
#include "engine/gui/button.h"
#include "engine/gui/containers.h"

namespace kest::client::ui {

namespace {

const godot::Vector2 kPanelSize{600.0f, 510.0f};
const godot::Vector2 kNameSize{140.0f, 0.0f};
const godot::Vector2 kPriceSize{100.0f, 0.0f};
const godot::Vector2 kOwnedSize{80.0f, 0.0f};
constexpr std::int64_t kTradeQuantity = 1;

void request_prices(KestWorld& world) {
  // A negative station id means there is no docked station, so nothing is requested.
  if (const std::int64_t station = world.docked_station_id(); station >= 0) world.request_trade_prices(station);
}

}  // namespace

std::vector<GoodEntry> load_goods(const godot::PackedStringArray& dump) {
  std::vector<GoodEntry> goods;
  for (const godot::String& record : dump) {
    const std::vector<std::string> fields = world::split_tab_fields(record.view());
    // A record needs exactly an id, a name and a cost; one with another field count is left out of
    // the list.
    if (fields.size() != 3) continue;
    GoodEntry good{fields[0], fields[1]};
    if (const auto cost = parse_decimal<std::int64_t>(fields[2])) {
      good.base_cost = *cost;
    } else {
      // The good stays in the list with a base cost of 0; the price in its row comes from the
      // world.
      WARN_PRINT("Cargo: failed to parse cost '" + fields[2] + "': " + cost.error());
    }
    goods.push_back(std::move(good));
  }
  return goods;
}

void CargoScene::enter(godot::Node* container, KestWorld* world) {
  godot::print("[UI] Entered cargo sub-scene");
  goods_ = load_goods(world->trade_good_defs_dump());
  godot::PanelContainer* panel = add_tab_panel(*container, "CargoPanel", kPanelSize);
  auto* box = memnew(godot::VBoxContainer);
  box->set_name("VBox");
  panel->add_child(box);
  panel_ = panel;
  // Makes the first update fill the box even when no value differs from the last visit.
  dirty_ = true;
  if (const std::int64_t station = world->docked_station_id(); station >= 0) {
    world->request_trade_prices(station);
    last_station_ = station;
  }
}

void CargoScene::leave(godot::Node*) {
  // The handles are dropped before the panel that holds their buttons is freed.
  buy_buttons_.clear();
  sell_buttons_.clear();
  refresh_button_.reset();
  free_held(panel_);
  godot::print("[UI] Leaving cargo sub-scene");
}

std::optional<UiPhase> CargoScene::update(float delta, KestWorld* world) {
  refresh_timer_ -= delta;
  if (refresh_timer_ <= 0.0f) {
    // The timer restarts at the full period instead of adding it, so one long frame leads to a
    // single request and not to several in a row.
    refresh_timer_ = kPriceRefreshPeriod;
    request_prices(*world);
  }
  const std::int64_t slot = world->account_selected_slot();
  const std::int64_t funds = world->account_funds();
  const std::int64_t station = world->docked_station_id();
  std::string cargo = cargo_signature(*world, slot);
  std::string prices = price_signature(*world, goods_, station);
  if (slot != last_slot_ || funds != last_funds_ || cargo != cargo_signature_ || prices != price_signature_ ||
      station != last_station_) {
    last_slot_ = slot;
    last_funds_ = funds;
    cargo_signature_ = std::move(cargo);
    price_signature_ = std::move(prices);
    last_station_ = station;
    dirty_ = true;
  }
  // Presses are read before the rebuild, which frees the buttons; the other way round, a press
  // made on the old ones would be lost.
  act_on_buttons(*world, station);
  if (dirty_) {
    rebuild(*world);
    dirty_ = false;
  }
  return std::nullopt;
}

// Acts on at most one press per call, looking at buy first, then sell, then refresh. A buy or sell
// press taken without a docked station is dropped.
void CargoScene::act_on_buttons(KestWorld& world, std::int64_t station_id) {
  if (const GoodButton* buy = take_pressed(buy_buttons_)) {
    if (station_id >= 0) world.request_trade_buy(station_id, godot::String(buy->good_id), kTradeQuantity);
    return;
  }
  if (const GoodButton* sell = take_pressed(sell_buttons_)) {
    if (station_id >= 0) world.request_trade_sell(station_id, godot::String(sell->good_id), kTradeQuantity);
    return;
  }
  if (take_press(refresh_button_)) request_prices(world);
}

void CargoScene::rebuild(const KestWorld& world) {
  // Cleared ahead of the early returns below, so that none of them leaves handles from the
  // previous build behind.
  buy_buttons_.clear();
  sell_buttons_.clear();
  refresh_button_.reset();
  godot::Control* panel = panel_.get_or_null();
  auto* box =
      panel != nullptr ? godot::Object::cast_to<godot::VBoxContainer>(panel->get_node_or_null("VBox")) : nullptr;
  if (box == nullptr) return;
  free_children(*box);
  const std::int64_t slot = world.account_selected_slot();
  add_label(*box, cargo_header(world, slot));
  // Without a ship the tab shows just the header and this note, and no button handles are set.
  if (world.hangar_ship_name_at(slot).is_empty()) {
    add_label(*box, "No ship in the active hangar slot.");
    return;
  }
  refresh_button_ = add_button(*box, "Refresh Prices");
  add_label(*box, "Good           Price    Owned   Actions");
  for (const CargoRow& good : cargo_rows(world, goods_, slot, world.docked_station_id())) {
    godot::HBoxContainer* row = add_row(*box);
    add_label(*row, good.name, kNameSize);
    add_label(*row, good.price_text, kPriceSize);
    add_label(*row, good.owned_text, kOwnedSize);
    godot::Button* buy = add_button(*row, "Buy " + std::to_string(kTradeQuantity));
    buy->set_disabled(good.buy_disabled);
    // The good's id is kept beside its button, which is how act_on_buttons knows what to trade.
    buy_buttons_.push_back({good.good_id, buy});
    godot::Button* sell = add_button(*row, "Sell " + std::to_string(kTradeQuantity));
    sell->set_disabled(good.sell_disabled);
    sell_buttons_.push_back({good.good_id, sell});
  }
}

}  // namespace kest::client::ui
