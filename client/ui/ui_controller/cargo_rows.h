// What the Cargo tab shows of the world, as plain values: the signatures of
// the slot's cargo and of the prices that tell it when to rebuild, its header
// and one row per trade good with the enabled states of Buy 1 and Sell 1.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kest::client {
class KestWorld;
}

namespace kest::client::ui {

// One trade good as the definitions dump lists it.
struct GoodEntry {
  std::string id;
  std::string name;
  std::int64_t base_cost = 0;
  bool operator==(const GoodEntry&) const = default;
};

// The slot's cargo records, sorted, joined with "|".
std::string cargo_signature(const KestWorld& world, std::int64_t hangar_slot);
// "{id}:{price}" for every good at the station, sorted, joined with "|".
std::string price_signature(const KestWorld& world, const std::vector<GoodEntry>& goods, std::int64_t station_id);

// "Cargo — {ship}  (Funds: ${funds}, Cargo: {used}/{capacity})".
std::string cargo_header(const KestWorld& world, std::int64_t hangar_slot);

struct CargoRow {
  std::string good_id;
  std::string name;
  std::string price_text;  // "—" while the station's price is unknown
  std::string owned_text;
  bool buy_disabled = false;
  bool sell_disabled = false;
  bool operator==(const CargoRow&) const = default;
};
// One row per good in the catalogue's order. Buying needs a known price, the
// funds for it and a free cargo unit; selling needs one unit carried.
std::vector<CargoRow> cargo_rows(const KestWorld& world, const std::vector<GoodEntry>& goods, std::int64_t hangar_slot,
                                 std::int64_t station_id);

}  // namespace kest::client::ui
