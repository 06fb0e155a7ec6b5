// The trade panels' scene of the game project and the resources it shows:
// the panel frame, the two fonts and the item icons.
#pragma once

namespace kest::project {

// A KestTradeCoordinator root holding the scene-unique "VendorPanel"
// (KestVendorPanel) and "CargoPanel" (KestCargoPanel); the panels build
// their own trees.
inline constexpr const char* TRADE_SCENE_PATH = "res://scenes/ui/trade_panels.tscn";

void register_trade_scene();

}  // namespace kest::project
