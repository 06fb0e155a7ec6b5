// The method documentation of KestGameBridge, handed to the engine at the
// Editor level only.
#include "client/net/game_bridge.h"

namespace kest::client::net {

// clang-format off
ClassDocumentation KestGameBridge::class_documentation() {
  // The result has two parts: the class description as one XML string, which the compiler joins
  // from adjacent literals, then a list of pairs of method name and description. Each name has to
  // equal the one given to D_METHOD in _bind_methods, as the text is tied to a method by that
  // string alone; a method renamed, added or removed there needs the same change here. The list
  // follows the binding order, which makes the two easy to compare. Apostrophes are written as
  // entities and formatting as bracket tags, so new text should do likewise. The bridge_send_
  // methods are absent because they are not bound for scripts.
  return {"<class name=\"KestGameBridge\"><brief_description>Thin bridge node for game/zone operations. "
                    "Holds a cloned sender from KestNetworkSocket&#39;s game channel.[br][br]GDScript calls typed "
                    "methods here (send position, fire gun, chat, etc.) instead of manually constructing byte "
                    "arrays.</brief_description></class>",
          {{"send_position", "Send the local player&#39;s position/velocity snapshot to the server.[br][br]Called every network tick. [code]keys[/code] and [code]cloak[/code] are bitfield/status strings (see [[code]KeysBitfield[/code]] and [[code]CloakStatus[/code]])."},
{"send_position_inactive", "Notify the server that the player is idle (no position update)."},
{"send_gun_fired", "Tell the server a gun projectile was fired."},
{"send_missile_fired", "Tell the server a missile was fired. [code]target_id[/code] is [code]-1[/code] for dumbfire."},
{"send_gun_hit", "Report a gun hit on a target.[br][br][code]shooter_type[/code] / [code]shooter_id[/code]: CombatId pair (1=Player, 2=Station, 3=Ai). [code]target_type[/code] / [code]target_id[/code]: CombatId pair for the entity that was hit. [code]hit_shield[/code]: whether shields were up (for visual flash)."},
{"send_missile_hit", "Report a missile hit on a target."},
{"send_special_activation", "Tell the server a special ability was activated."},
{"send_mine_hit", "Report that a mine detonated on the local player."},
{"send_flare_retarget", "Report that a flare retargeted one or more enemy seeker missiles."},
{"send_flare_expired", "Report that a flare expired or was destroyed."},
{"send_buy_module", "Buy a gun module into the player&#39;s unequipped inventory."},
{"send_sell_module", "Sell an unequipped module."},
{"send_equip_module", "Equip a module onto a hangar ship&#39;s slot."},
{"send_unequip_module", "Unequip a module from a hangar ship&#39;s slot."},
{"send_chat_global", "Send a global chat message visible to all players in the zone."},
{"send_chat_team", "Send a team-only chat message."},
{"send_chat_squad", "Send a squad-only chat message."},
{"send_chat_private", "Send a private (whisper) message to another player."},
{"send_tracker_docked", "Notify the server that the player has docked at a station/carrier."},
{"send_tracker_undocked", "Notify the server that the player has undocked."},
{"send_tracker_ship_change", "Notify the server that the player changed ships."},
{"send_tracker_team_change", "Notify the server that the player switched teams."},
{"send_tracker_score", "Report a score change for the player."},
{"send_tracker_ship_destroyed", "Report that the player&#39;s ship was destroyed."},
{"send_trade_request_prices", "Request the current trade prices at a station."},
{"send_trade_buy", "Buy [code]quantity[/code] units of a trade good from a station."},
{"send_trade_sell", "Sell [code]quantity[/code] units of a trade good to a station."},
{"send_squad_base_request_info", "Request info about a squad base."},
{"send_squad_base_damage", "Report damage dealt to a squad base."},
{"send_jump_drive", "Activate the jump drive to teleport to world coordinates [code](x, y)[/code]."},
{"send_pickup_cargo", "Request to pick up a floating cargo crate by its [code]fire_id[/code]."},
{"send_meteor_damage", "Report damage dealt to a meteor."}}};
}
// clang-format on

}  // namespace kest::client::net
