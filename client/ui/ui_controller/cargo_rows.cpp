/*
 * Reads the world and formats what it finds without changing it. The two signatures exist to be
 * compared with an earlier result, while the header and the rows are for display. cargo_rows also
 * decides the button states, from the price, the funds and the room in the hold.
 */
#include "client/ui/ui_controller/cargo_rows.h"

#include <algorithm>

#include "client/ui/ui_controller/money_text.h"
#include "client/world/kest_world.h"

namespace kest::client::ui {

namespace {

// Sorting makes the result independent of the incoming order: "b:2" and "a:1" give "a:1|b:2"
// either way, so a mere reordering does not look like a change. An empty list gives an empty
// string.
std::string sorted_join(std::vector<std::string> parts) {
  std::ranges::sort(parts);
  std::string joined;
  for (const std::string& part : parts) {
    if (!joined.empty()) joined += '|';
    joined += part;
  }
  return joined;
}

}  // namespace

std::string cargo_signature(const KestWorld& world, std::int64_t hangar_slot) {
  std::vector<std::string> records;
  for (const godot::String& record : world.hangar_cargo_dump(hangar_slot)) records.push_back(record.str());
  return sorted_join(std::move(records));
}

std::string price_signature(const KestWorld& world, const std::vector<GoodEntry>& goods, std::int64_t station_id) {
  std::vector<std::string> prices;
  prices.reserve(goods.size());
  for (const GoodEntry& good : goods) {
    prices.push_back(good.id + ":" + std::to_string(world.trade_price(station_id, godot::String(good.id))));
  }
  return sorted_join(std::move(prices));
}

std::string cargo_header(const KestWorld& world, std::int64_t hangar_slot) {
  return "Cargo \u2014 " + world.hangar_ship_name_at(hangar_slot).str() +
         "  (Funds: " + money_text(world.account_funds()) +
         ", Cargo: " + std::to_string(world.hangar_cargo_total(hangar_slot)) + "/" +
         std::to_string(world.hangar_ship_cargo_slots(hangar_slot)) + ")";
}

std::vector<CargoRow> cargo_rows(const KestWorld& world, const std::vector<GoodEntry>& goods, std::int64_t hangar_slot,
                                 std::int64_t station_id) {
  const std::int64_t funds = world.account_funds();
  // Tests whether one more unit fits: 9 of 10 gives 10 > 10, so there is room, and 10 of 10 gives
  // 11 > 10, so the hold is full.
  const bool hold_full = world.hangar_cargo_total(hangar_slot) + 1 > world.hangar_ship_cargo_slots(hangar_slot);
  std::vector<CargoRow> rows;
  rows.reserve(goods.size());
  for (const GoodEntry& good : goods) {
    const godot::String id(good.id);
    const std::int64_t price = world.trade_price(station_id, id);
    const std::int64_t owned = world.hangar_cargo_qty(hangar_slot, id);
    // A price below 1 counts as unknown and blocks buying. Funds equal to the price are enough: at
    // price 50, funds of 50 leave Buy enabled and 49 disable it.
    rows.push_back({good.id, good.name, price < 1 ? "\u2014" : money_text(price), std::to_string(owned),
                    price < 1 || funds < price || hold_full, owned < 1});
  }
  return rows;
}

}  // namespace kest::client::ui
