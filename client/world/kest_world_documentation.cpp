// The method documentation of KestWorld, handed to the engine at the Editor
// level only (one XML method entry per documented method).
#include "client/world/kest_world.h"

namespace kest::client {

// Builds the editor help for a chosen part of the methods that _bind_methods registers. Each entry
// pairs a method name with an XML fragment that repeats the name, return type, indexed parameters
// and description. Nothing here is derived from the bindings, so a renamed method, a reordered
// parameter or a changed return type must be edited in both places, and the compiler will not
// notice a mismatch. A bound method without an entry still works from scripts but shows no
// description. Several descriptions also define record layouts that script code has to split
// correctly.
ClassDocumentation KestWorld::class_documentation() {
  // Adjacent literals join into one string with nothing between them, so a space at a break must
  // sit inside a literal. Text is XML-escaped (&quot; and &#39;), while \t puts a real tab into
  // the help. Square-bracket tags are the engine's own markup and stay unescaped. Gun, shield,
  // capacitor and generator records have four columns ending in tier and cost; missiles and
  // specials keep four by fixing the third at 0, and trade goods have three. The install price
  // formula works out as 1000 - 400/2 = 800 for a module costing 1000 that displaces one costing
  // 400.
  return {
      "",
      {{"apply_server_loadout",
        "<method name=\"apply_server_loadout\"><return type=\"void\"/><description>Apply the "
        "server-assigned loadout to the local player&#39;s ship. Uses the typed ShipLoadout stored by "
        "on_server_loadout(). Consumes the loadout so it is only applied once (subsequent undocks use the "
        "hangar-cached loadout instead of this stale snapshot from login time).</description></method>"},
       {"buy_ship_into",
        "<method name=\"buy_ship_into\"><return type=\"void\"/><param index=\"0\" name=\"ship_def_id\" "
        "type=\"String\"/><param index=\"1\" name=\"slot\" type=\"int\"/><description>Request to buy "
        "[code]ship_def_id[/code] into hangar [code]slot[/code] (0–3).</description></method>"},
       {"hangar_cargo_qty",
        "<method name=\"hangar_cargo_qty\"><return type=\"int\"/><param index=\"0\" name=\"slot\" "
        "type=\"int\"/><param index=\"1\" name=\"def_id\" type=\"String\"/><description>Quantity of trade "
        "good [code]def_id[/code] in the hangar slot&#39;s cargo, or 0.</description></method>"},
       {"hangar_cargo_dump",
        "<method name=\"hangar_cargo_dump\"><return type=\"PackedStringArray\"/><param index=\"0\" "
        "name=\"hangar_slot\" type=\"int\"/><description>All cargo entries for a slot, as "
        "&quot;def_id\tname\tqty&quot; records.</description></method>"},
       {"hangar_ship_name_at",
        "<method name=\"hangar_ship_name_at\"><return type=\"String\"/><param index=\"0\" "
        "name=\"hangar_slot\" type=\"int\"/><description>Ship display name for a hangar slot (or "
        "&quot;&quot; if empty).</description></method>"},
       {"hangar_missile_bank_at",
        "<method name=\"hangar_missile_bank_at\"><return type=\"String\"/><param index=\"0\" "
        "name=\"hangar_slot\" type=\"int\"/><param index=\"1\" name=\"bank_slot\" "
        "type=\"int\"/><description>Missile bank def id + ammo qty at (hangar_slot, bank_slot), packed as "
        "&quot;def_id\tqty&quot; (&quot;&quot; if out-of-range).</description></method>"},
       {"hangar_ship_max_generator_tier",
        "<method name=\"hangar_ship_max_generator_tier\"><return type=\"int\"/><param index=\"0\" name=\"hangar_slot\" "
        "type=\"int\"/><description>Max generator tier for the ship at "
        "[code]hangar_slot[/code].</description></method>"},
       {"install_module",
        "<method name=\"install_module\"><return type=\"void\"/><param index=\"0\" name=\"hangar_slot\" "
        "type=\"int\"/><param index=\"1\" name=\"module_type\" type=\"String\"/><param index=\"2\" "
        "name=\"module_slot\" "
        "type=\"int\"/><param index=\"3\" name=\"def_id\" type=\"String\"/><description>Install module "
        "[code]def_id[/code] "
        "into [code](hangar_slot, module_slot)[/code] of the given [code]module_type[/code]. If the slot is occupied, "
        "the "
        "displaced module is sold. [code]module_slot[/code] is ignored for shield/capacitor/generator (single-slot) — "
        "pass "
        "0.[br][br]The player sees a net price of [code]new_cost - displaced_cost/2[/code], charged by the server "
        "across "
        "the three queued messages (Buy → Equip → optional Sell of displaced).</description></method>"},
       {"uninstall_module",
        "<method name=\"uninstall_module\"><return type=\"void\"/><param index=\"0\" name=\"hangar_slot\" "
        "type=\"int\"/><param index=\"1\" name=\"module_type\" type=\"String\"/><param index=\"2\" "
        "name=\"module_slot\" "
        "type=\"int\"/><description>Uninstall the module currently in [code](hangar_slot, module_slot)[/code] of the "
        "given "
        "type, refunding its sell value.</description></method>"},
       {"gun_inventory_count_of",
        "<method name=\"gun_inventory_count_of\"><return type=\"int\"/><param index=\"0\" name=\"def_id\" "
        "type=\"String\"/><description>How many copies of [code]def_id[/code] the player has in their "
        "unequipped gun inventory.</description></method>"},
       {"missile_inventory_count_of",
        "<method name=\"missile_inventory_count_of\"><return type=\"int\"/><param index=\"0\" "
        "name=\"def_id\" type=\"String\"/><description>Count of a missile type in the player&#39;s "
        "unequipped module inventory.</description></method>"},
       {"special_inventory_count_of",
        "<method name=\"special_inventory_count_of\"><return type=\"int\"/><param index=\"0\" "
        "name=\"def_id\" type=\"String\"/><description>Count of a special type in the player&#39;s "
        "unequipped module inventory.</description></method>"},
       {"module_inventory_count",
        "<method name=\"module_inventory_count\"><return type=\"int\"/><param index=\"0\" name=\"module_type\" "
        "type=\"String\"/><description>Count of unequipped modules of a given type.</description></method>"},
       {"gun_inventory_dump",
        "<method name=\"gun_inventory_dump\"><return type=\"String\"/><description>Comma-separated list "
        "of gun def ids in inventory (for test diagnostics).</description></method>"},
       {"gun_inventory_dump_detailed",
        "<method name=\"gun_inventory_dump_detailed\"><return "
        "type=\"PackedStringArray\"/><description>Dump the active player&#39;s unequipped gun inventory "
        "as a tab-separated &quot;id\tname\ttier&quot; per entry.</description></method>"},
       {"trade_price",
        "<method name=\"trade_price\"><return type=\"int\"/><param index=\"0\" name=\"station_id\" "
        "type=\"int\"/><param index=\"1\" name=\"trade_good_id\" type=\"String\"/><description>Cached "
        "trade price for [code](station_id, trade_good_id)[/code] — 0 if unknown.</description></method>"},
       {"request_trade_buy",
        "<method name=\"request_trade_buy\"><return type=\"void\"/><param index=\"0\" name=\"station_id\" "
        "type=\"int\"/><param index=\"1\" name=\"trade_good_id\" type=\"String\"/><param index=\"2\" "
        "name=\"quantity\" type=\"int\"/><description>Buy [code]quantity[/code] units of "
        "[code]trade_good_id[/code] from a station.</description></method>"},
       {"request_trade_sell",
        "<method name=\"request_trade_sell\"><return type=\"void\"/><param index=\"0\" "
        "name=\"station_id\" type=\"int\"/><param index=\"1\" name=\"trade_good_id\" "
        "type=\"String\"/><param index=\"2\" name=\"quantity\" type=\"int\"/><description>Sell "
        "[code]quantity[/code] units of [code]trade_good_id[/code] to a station.</description></method>"},
       {"gun_defs_dump",
        "<method name=\"gun_defs_dump\"><return type=\"PackedStringArray\"/><description>Packed list of all gun def "
        "ids, "
        "tab-separated records of &quot;id\tname\ttier\tcost&quot;. Intended for UI "
        "enumeration.</description></method>"},
       {"shield_defs_dump",
        "<method name=\"shield_defs_dump\"><return type=\"PackedStringArray\"/><description>Packed list "
        "of all shield def ids: &quot;id\tname\ttier\tcost&quot; per entry.</description></method>"},
       {"capacitor_defs_dump",
        "<method name=\"capacitor_defs_dump\"><return type=\"PackedStringArray\"/><description>Packed "
        "list of all capacitor defs: &quot;id\tname\ttier\tcost&quot; per entry.</description></method>"},
       {"generator_defs_dump",
        "<method name=\"generator_defs_dump\"><return type=\"PackedStringArray\"/><description>Packed "
        "list of all generator defs: &quot;id\tname\ttier\tcost&quot; per entry.</description></method>"},
       {"missile_defs_dump",
        "<method name=\"missile_defs_dump\"><return type=\"PackedStringArray\"/><description>Packed list "
        "of all missile defs: &quot;id\tname\t0\tcost&quot; per entry.</description></method>"},
       {"special_defs_dump",
        "<method name=\"special_defs_dump\"><return type=\"PackedStringArray\"/><description>Packed list of all "
        "purchasable special defs: &quot;id\tname\t0\tcost&quot; per entry.</description></method>"},
       {"trade_good_defs_dump",
        "<method name=\"trade_good_defs_dump\"><return type=\"PackedStringArray\"/><description>Packed list of all "
        "trade "
        "good def ids, tab-separated records of &quot;id\tname\tbase_cost&quot;.</description></method>"},
       {"def_name",
        "<method name=\"def_name\"><return type=\"String\"/><param index=\"0\" name=\"def_id\" "
        "type=\"String\"/><description>Display name for a def id, looked up across all def categories. "
        "Returns the def_id itself if unknown. Intended for UI labels.</description></method>"}}};
}

}  // namespace kest::client
