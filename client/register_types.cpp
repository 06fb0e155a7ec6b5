// Every engine class of the library, registered in this order at the Scene
// level (each after its base) and unregistered in the reverse order.
#include "client/register_types.h"

#include "client/e2e/kest_e2e_scenario.h"
#include "client/entities/cargo_drop.h"
#include "client/entities/debris.h"
#include "client/entities/flare_effect.h"
#include "client/entities/gun_projectile.h"
#include "client/entities/hardshield_fx.h"
#include "client/entities/meteor.h"
#include "client/entities/mine_effect.h"
#include "client/entities/missile_projectile.h"
#include "client/entities/ship_visual.h"
#include "client/entities/special_effect.h"
#include "client/entities/squad_base.h"
#include "client/entities/station_visual.h"
#include "client/entities/target_reticule.h"
#include "client/entities/turret.h"
#include "client/entities/zone_object.h"
#include "client/hud/chat_log.h"
#include "client/hud/current_info.h"
#include "client/hud/info_bar.h"
#include "client/hud/map_canvas.h"
#include "client/hud/message_panel.h"
#include "client/hud/online_players.h"
#include "client/hud/radar.h"
#include "client/hud/sector_map.h"
#include "client/hud/server_message.h"
#include "client/hud/status_bar.h"
#include "client/hud/target_info.h"
#include "client/net/auth_bridge.h"
#include "client/net/clock_sync.h"
#include "client/net/game_bridge.h"
#include "client/net/net_runtime.h"
#include "client/net/socket.h"
#include "client/trade/cargo_panel.h"
#include "client/trade/inventory_slot.h"
#include "client/trade/trade_coordinator.h"
#include "client/trade/vendor_panel.h"
#include "client/ui/debug_menu.h"
#include "client/ui/main_menu.h"
#include "client/ui/menu_button.h"
#include "client/ui/menu_signal_handler.h"
#include "client/ui/ship_selector.h"
#include "client/ui/team_selector.h"
#include "client/ui/ui_controller/ui_controller.h"
#include "client/ui/zone_selection.h"
#include "client/world/kest_world.h"

namespace kest::client {

// Fills the list in one pass and starts nothing itself: the shutdown function is handed over by
// address, to be called later. An engine class left out here is not known to the engine, so scenes
// and scripts cannot create it. The entries run alphabetically by class name without the
// namespace, which makes a gap easy to spot; a class derived from another one in the list must
// still come after its base, even where that breaks the alphabet.
void register_library_classes(ClassList& list) {
  list.add<net::KestAuthBridge>();
  list.add<KestCargoDrop>();
  // Stands before `KestInventorySlot` although the panel creates cells of that class. That works
  // because the cells are made in `_ready`, once a panel enters the scene tree, and not during
  // registration; only a base class has to be registered earlier.
  list.add<trade::KestCargoPanel>();
  list.add<hud::KestChatLog>();
  list.add<net::KestClockSync>();
  list.add<hud::KestCurrentInfo>();
  list.add<KestDebris>();
  list.add<ui::KestDebugMenu>();
  list.add<e2e::KestE2EScenario>();
  list.add<KestFlareEffect>();
  list.add<net::KestGameBridge>();
  list.add<KestGunProjectile>();
  list.add<KestHardshieldFx>();
  list.add<hud::KestInfoBar>();
  list.add<trade::KestInventorySlot>();
  list.add<ui::KestMainMenu>();
  list.add<ui::KestMenuButton>();
  list.add<hud::KestMessagePanel>();
  list.add<KestMeteor>();
  list.add<KestMineEffect>();
  list.add<KestMissileProjectile>();
  list.add<net::KestNetworkSocket>();
  list.add<hud::KestOnlinePlayers>();
  list.add<hud::KestRadar>();
  list.add<hud::KestSectorMap>();
  list.add<hud::KestServerMessage>();
  list.add<ui::KestShipSelector>();
  list.add<KestShipVisual>();
  list.add<KestSpecialEffect>();
  list.add<KestSquadBase>();
  list.add<KestStationVisual>();
  list.add<hud::KestStatusBar>();
  list.add<hud::KestTargetInfo>();
  list.add<KestTargetReticule>();
  list.add<ui::KestTeamSelector>();
  list.add<trade::KestTradeCoordinator>();
  list.add<KestTurret>();
  list.add<ui::KestUiController>();
  list.add<trade::KestVendorPanel>();
  list.add<KestWorld>();
  list.add<KestZoneObject>();
  list.add<ui::KestZoneSelection>();
  // These two have no "Kest" in front, so they sort behind the rest. The name registered is the
  // bare class name without its namespace, so it has to be unique across all the namespaces in
  // this list.
  list.add<hud::MapCanvas>();
  list.add<ui::MenuSignalHandler>();
  // Nothing of the network may run once the library is unloaded.
  list.on_shutdown(&net::stop_all_runtimes);
}

}  // namespace kest::client
