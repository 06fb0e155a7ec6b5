// The trade panels' own item catalogue: ten items compiled into the library,
// the only item data the cargo grid, the vendor and the coordinator know.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kest::client::trade {

struct VendorItem {
  // The key used everywhere in the panels: cargo cells, drag payloads, signals.
  std::string_view id;
  std::string_view name;
  // res:// path of the icon texture, a resource of the game project.
  std::string_view icon_path;
  uint64_t buy_price;
  // Stored per row, not derived from the buy price.
  uint64_t sell_price;
};

// In the vendor list's order; the index is what its Buy buttons pass on.
inline constexpr std::array<VendorItem, 10> VENDOR_ITEMS{{
    {"fuel", "Fuel Canister", "res://resources/art/ui_icons/fuel_canister.png", 100, 50},
    {"medkit", "Medical Kit", "res://resources/art/ui_icons/medical_kit.png", 250, 125},
    {"ammo", "Ammo Crate", "res://resources/art/ui_icons/ammo_crate.png", 150, 75},
    {"repair", "Repair Toolkit", "res://resources/art/ui_icons/repair_toolkit.png", 500, 250},
    {"circuit", "Circuit Board", "res://resources/art/ui_icons/circuit_board.png", 300, 150},
    {"energy", "Energy Cells", "res://resources/art/ui_icons/energy_cells.png", 200, 100},
    {"ore", "Raw Ore", "res://resources/art/ui_icons/raw_ore.png", 75, 35},
    {"missile", "Missile Rack", "res://resources/art/ui_icons/missile_rack.png", 400, 200},
    {"shield", "Shield Emitters", "res://resources/art/ui_icons/shield_emitters.png", 350, 175},
    {"capacitor", "Plasma Capacitor", "res://resources/art/ui_icons/plasma_capacitor.png", 275, 135},
}};

inline constexpr std::size_t VENDOR_ITEM_COUNT = VENDOR_ITEMS.size();

// The row whose id is exactly `id` (same bytes, case and blanks count), or
// null. Allocates nothing: ten short keys, selected by length first.
constexpr const VendorItem* find_vendor_item(std::string_view id) {
  for (const VendorItem& item : VENDOR_ITEMS) {
    if (item.id.size() == id.size() && item.id == id) return &item;
  }
  return nullptr;
}

}  // namespace kest::client::trade
