/*
 * Checks module installs, module lists and trade prices on a bare WorldRecord. Installing,
 * uninstalling and trading are judged by what they append to world.requests, compared as a whole
 * list so that order and narrowed values both count. The inventory and price tests write through a
 * store function and read back through the queries. Each test builds its own record, so nothing
 * carries over.
 */
#include <gtest/gtest.h>

#include "client/world/inventory.h"
#include "client/world/trade.h"

namespace kest::client::world {
namespace {

namespace request = world_request;

TEST(ModuleInstall, BuysEquipsAndSellsTheDisplacedModuleInThatOrder) {
  WorldRecord world;
  world.hangar.guns[0] = {"laser", "laser"};
  install_module(world, 0, "gun", 1, "mass_driver");
  EXPECT_EQ(world.requests, (std::vector<WorldRequest>{request::BuyModule{"gun", "mass_driver"},
                                                       request::EquipModule{0, "gun", 1, "mass_driver"},
                                                       request::SellModule{"gun", "laser"}}));
}

TEST(ModuleInstall, AnEmptyPlaceOrASlotOutOfRangeDisplacesNothing) {
  WorldRecord world;
  world.hangar.guns[0] = {"laser"};
  world.hangar.shields[2] = "shield1";
  install_module(world, 0, "gun", 1, "mass_driver");
  // The request keeps eight bits of the slot, so 300 arrives as 300 - 256 = 44, and the laser in
  // slot 0 is not sold by mistake.
  install_module(world, 300, "gun", 0, "laser");
  // A slot holds a single shield, so place 5 is passed on unchanged while shield1 still counts as
  // displaced.
  install_module(world, 2, "shield", 5, "shield3");
  EXPECT_EQ(world.requests,
            (std::vector<WorldRequest>{
                request::BuyModule{"gun", "mass_driver"}, request::EquipModule{0, "gun", 1, "mass_driver"},
                request::BuyModule{"gun", "laser"}, request::EquipModule{44, "gun", 0, "laser"},
                request::BuyModule{"shield", "shield3"}, request::EquipModule{2, "shield", 5, "shield3"},
                request::SellModule{"shield", "shield1"}}));
}

TEST(ModuleInstall, UninstallQueuesUnequipAndSaleOnlyForAFittedModule) {
  WorldRecord world;
  world.hangar.missile_banks[1] = {{"torp1", 4}};
  uninstall_module(world, 1, "special", 0);
  EXPECT_TRUE(world.requests.empty());
  // The bank holds an id with a count of 4, but the sale names the id once and carries no count.
  uninstall_module(world, 1, "missile", 0);
  EXPECT_EQ(world.requests, (std::vector<WorldRequest>{request::UnequipModule{1, "missile", 0},
                                                       request::SellModule{"missile", "torp1"}}));
}

TEST(ModuleInventory, CountsAndDumpsReadTheStoredLists) {
  WorldRecord world;
  EXPECT_EQ(module_inventory_count(world, "gun"), 0);
  EXPECT_EQ(gun_inventory_dump(world), "");
  EXPECT_TRUE(gun_inventory_dump_detailed(world).empty());

  // Duplicates and unknown ids are stored as given; the last argument replaces the funds.
  set_module_inventory(world, "gun", {"laser", "ion_blast", "laser", "no_such_gun"}, 77);
  EXPECT_EQ(world.funds, 77);
  EXPECT_EQ(module_inventory_count_of(world, "gun", "laser"), 2);
  EXPECT_EQ(module_inventory_count_of(world, "missile", "laser"), 0);
  EXPECT_EQ(module_inventory_count(world, "gun"), 4);
  EXPECT_EQ(gun_inventory_dump(world), "laser,ion_blast,laser,no_such_gun");
  const auto detailed = gun_inventory_dump_detailed(world);
  ASSERT_EQ(detailed.size(), 4u);
  const core::GunDef& laser = world.defs.get_gun("laser");
  EXPECT_EQ(detailed[0], "laser\t" + laser.name + "\t" + std::to_string(laser.tier));
  EXPECT_EQ(detailed[3], "no_such_gun\t?\t?");
}

TEST(TradePrices, AStationUpdateReplacesOnlyThatStationsPrices) {
  WorldRecord world;
  store_trade_prices(world, 10, {{"food", 5}, {"iron", 7}});
  store_trade_prices(world, 11, {{"food", 9}});
  // Within one update the later food entry wins, 8 over 6. Iron comes without its first price, so
  // the old 7 is dropped and it reads as 0.
  store_trade_prices(
      world, 10,
      clone_trade_listings({{"food", 6, std::nullopt}, {"iron", std::nullopt, 3}, {"food", 8, std::nullopt}}));
  EXPECT_EQ(trade_price(world, 10, "food"), 8);
  EXPECT_EQ(trade_price(world, 10, "iron"), 0);
  EXPECT_EQ(trade_price(world, 11, "food"), 9);
  // Adding 2^20 must not alias station 10, so the lookup has to use more than the low 20 bits.
  EXPECT_EQ(trade_price(world, 10 + (1ull << 20), "food"), 0);
}

TEST(TradeRequests, CarryTheScriptsValuesNarrowedToTheirFields) {
  WorldRecord world;
  request_trade_prices(world, -1);
  // 4294967297 is 2^32 + 1, so its low 32 bits leave 1; the -1 below wraps to 4294967295.
  request_trade_buy(world, 12, "food", 4294967297);
  request_trade_sell(world, 12, "iron", -1);
  EXPECT_EQ(world.requests,
            (std::vector<WorldRequest>{request::TradePrices{UINT64_MAX}, request::TradeBuy{12, "food", 1},
                                       request::TradeSell{12, "iron", 4294967295u}}));
}

}  // namespace
}  // namespace kest::client::world
