/*
 * Turns the world's ship and money data into the hangar tab's strings, and filters, sorts and
 * pages its offers. The functions keep no state and touch no nodes. Unsigned costs and values are
 * clamped to signed amounts before they are written, and the float stats are written without
 * decimals.
 */
#include "client/ui/ui_controller/hangar_texts.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "client/hud/hud_text.h"
#include "client/ui/ui_controller/money_text.h"

namespace kest::client::ui {

namespace {

// Degrees per radian, in 32-bit arithmetic as the card shows it.
constexpr float DEGREES_PER_RADIAN = 57.29578f;

// Costs and values as the signed amounts the grouping writes, saturating.
int64_t as_amount(uint64_t value) {
  // Without the clamp, a value above the signed 64-bit maximum would turn negative in the cast.
  return static_cast<int64_t>(std::min<uint64_t>(value, std::numeric_limits<int64_t>::max()));
}

std::string whole(float value) { return hud::fixed_point_text(value, 0); }

}  // namespace

std::string funds_text(int64_t funds) { return "Funds: " + money_text(funds); }

std::string slot_label_text(std::size_t slot) {
  if (slot == world::kCapitalSlot) return "Capital Ship";
  // Slots count from 0 but are shown from 1, so slot 0 reads "Fighter Slot 1/3".
  return "Fighter Slot " + std::to_string(slot + 1) + "/3";
}

std::string slot_stats_text(uint64_t value, const world::ShipOffer& offer) {
  return "Value: " + money_text(as_amount(value)) + "\nStructure: " + whole(offer.max_structure) +
         "\nShield: " + whole(offer.max_shield) + "\nGuns: " + std::to_string(offer.hard_points) +
         " | Turrets: " + std::to_string(offer.turrets);
}

std::string card_title_text(const world::ShipOffer& offer) {
  return offer.name + "\nCost: " + hud::grouped_thousands(as_amount(offer.cost));
}

std::string card_stats_text(const world::ShipOffer& offer) {
  return "Hard Points: " + std::to_string(offer.hard_points) +
         "\nRotation: " + whole(offer.rotation * DEGREES_PER_RADIAN) + " deg/s" +
         "\nMax Speed: " + whole(offer.max_speed) + "/sec" + "\nAft. Speed: " + whole(offer.aft_speed) + "/sec" +
         "\nAcceleration: " + whole(offer.acceleration) + "/sec" + "\nMax Structure: " + whole(offer.max_structure) +
         "\nMax Cargo: " + std::to_string(offer.max_cargo) + "\nTurrets: " + std::to_string(offer.turrets) +
         "\nTop Weapon: " + offer.top_weapon + "\nMax Shield: " + whole(offer.max_shield) +
         "\nMax Energy: " + whole(offer.max_energy) + "\nMax Charge Rate: " + whole(offer.max_charge_rate);
}

// cmp_less compares the true values across signedness; a plain comparison would turn negative
// funds into a huge unsigned number. Funds equal to the cost are enough.
bool can_afford(int64_t funds, const world::ShipOffer& offer) { return !std::cmp_less(funds, offer.cost); }

std::vector<world::ShipOffer> purchase_offers(std::vector<world::ShipOffer> catalog, std::size_t slot) {
  const bool capital = slot == world::kCapitalSlot;
  // Any non-zero capital field marks a capital ship.
  std::erase_if(catalog, [capital](const world::ShipOffer& offer) { return (offer.capital != 0) != capital; });
  std::stable_sort(catalog.begin(), catalog.end(),
                   [](const world::ShipOffer& a, const world::ShipOffer& b) { return a.cost < b.cost; });
  return catalog;
}

// Rounds up: 7 offers give (7 + 2) / 3 = 3 pages, 6 give 2.
std::size_t page_count(std::size_t offers) { return (offers + CARDS_PER_PAGE - 1) / CARDS_PER_PAGE; }

}  // namespace kest::client::ui
