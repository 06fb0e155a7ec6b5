// What the hangar tab writes and lists, as plain functions of the world's
// data: the slot view's texts, the purchase panel's offers and pages, and
// the texts of one purchase card.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "client/world/hangar.h"

namespace kest::client::ui {

inline constexpr std::size_t CARDS_PER_PAGE = 3;

// "Funds: $12,500".
std::string funds_text(int64_t funds);
// "Capital Ship" for slot 3, else "Fighter Slot {slot + 1}/3".
std::string slot_label_text(std::size_t slot);
// The stats of the ship in a slot: its loadout's value and the offer's
// structure, shield, gun hard points and turrets.
std::string slot_stats_text(uint64_t value, const world::ShipOffer& offer);
// A card's title: the name and "Cost: " with the cost grouped.
std::string card_title_text(const world::ShipOffer& offer);
std::string card_stats_text(const world::ShipOffer& offer);
// Whether the funds pay for the offer (compared in the signed domain, so a
// cost beyond the signed range is never affordable).
bool can_afford(int64_t funds, const world::ShipOffer& offer);

// The catalog's offers for the slot (capital ships for slot 3, fighters for
// the others), cheapest first; offers of equal cost keep the catalog's order.
std::vector<world::ShipOffer> purchase_offers(std::vector<world::ShipOffer> catalog, std::size_t slot);
// Pages of three cards; 0 for no offers.
std::size_t page_count(std::size_t offers);

}  // namespace kest::client::ui
