// The stand-in zone server's hangar rules that the module, missile, mine and
// cargo scenarios rely on.
#include <gtest/gtest.h>

#include "core/def/registry.h"
#include "testbed/hangar_rules.h"

namespace kest::testbed {
namespace {

using protocol::ErrorReason;

class HangarRulesTest : public ::testing::Test {
 protected:
  // The funds are set well above a module's price, so that a refused purchase has another cause
  // unless a test lowers them itself.
  void SetUp() override {
    account.funds = 100'000;
    ship = core::ShipLoadout::starter_for_ship(registry, "human_scout");
  }
  core::DefRegistry registry;
  protocol::PlayerAccount account;
  core::ShipLoadout ship;
  ModuleInventory inventory;
};

TEST_F(HangarRulesTest, ModulesAreBoughtAtTheirPriceAndSoldForLess) {
  const auto price = module_price("gun", "mass_driver");
  // Asserted rather than expected, because the price is dereferenced below and an empty optional
  // must not be.
  ASSERT_TRUE(price);
  ASSERT_TRUE(buy_module(account, inventory, "gun", "mass_driver"));
  EXPECT_EQ(account.funds, 100'000 - *price);
  EXPECT_EQ(inventory["gun"], (std::vector<std::string>{"mass_driver"}));
  ASSERT_TRUE(sell_module(account, inventory, "gun", "mass_driver"));
  // Together the two bounds say that a sale pays back something, but less than the full price.
  EXPECT_GT(account.funds, 100'000 - *price);
  EXPECT_LT(account.funds, 100'000);
  EXPECT_TRUE(inventory["gun"].empty());
  // The only copy was just sold, so selling it again is refused as an invalid slot.
  EXPECT_EQ(sell_module(account, inventory, "gun", "mass_driver").error(), ErrorReason::InvalidSlot);
  EXPECT_EQ(buy_module(account, inventory, "gun", "no_such_gun").error(), ErrorReason::InvalidSlot);
  // The module is a valid one, so the empty purse is the only reason left for a refusal.
  account.funds = 0;
  EXPECT_EQ(buy_module(account, inventory, "gun", "mass_driver").error(), ErrorReason::InsufficientFunds);
}

TEST_F(HangarRulesTest, EquippingReturnsTheDisplacedModuleAndUnequippingEmptiesTheSlot) {
  ASSERT_EQ(ship.guns.size(), 2u);
  // Copied before equipping, because the call overwrites slot 0 in the ship itself.
  const std::string displaced = ship.guns[0];
  inventory["gun"] = {"mass_driver"};
  const auto guns = equip_module(ship, inventory, "gun", 0, "mass_driver");
  ASSERT_TRUE(guns);
  // The result is the whole gun list after the change, not just the slot; slot 1 is untouched.
  EXPECT_EQ(*guns, (std::vector<std::string>{"mass_driver", ship.guns[1]}));
  // The swap is one for one: the fitted copy leaves the inventory and the displaced gun enters it.
  EXPECT_EQ(inventory["gun"], (std::vector<std::string>{displaced}));
  const auto emptied = unequip_module(ship, inventory, "gun", 0);
  ASSERT_TRUE(emptied);
  // An emptied slot keeps its place as an empty string, so the other slots do not shift. The
  // removed module goes to the end of the inventory list.
  EXPECT_EQ((*emptied)[0], "");
  EXPECT_EQ(inventory["gun"], (std::vector<std::string>{displaced, "mass_driver"}));
  EXPECT_EQ(unequip_module(ship, inventory, "gun", 0).error(), ErrorReason::InvalidSlot);
  // Index 2 is the first one past the two guns. The inventory holds a mass_driver again by now, so
  // the index alone causes the refusal.
  EXPECT_EQ(equip_module(ship, inventory, "gun", 2, "mass_driver").error(), ErrorReason::InvalidSlot);
  EXPECT_EQ(equip_module(ship, inventory, "gun", 1, "double_laser").error(), ErrorReason::InvalidSlot)
      << "only what the inventory holds is fitted";
}

TEST_F(HangarRulesTest, SingleModulesMissileBanksAndSpecialSlotsTakeTheirModule) {
  inventory["shield"] = {"shield2"};
  // value() throws when equipping was refused, which fails the test without a separate check.
  EXPECT_EQ(equip_module(ship, inventory, "shield", 0, "shield2").value(), (std::vector<std::string>{"shield2"}));
  EXPECT_EQ(ship.shield_id, "shield2");
  inventory["missile"] = {"torp2"};
  ASSERT_TRUE(equip_module(ship, inventory, "missile", 0, "torp2"));
  EXPECT_EQ(ship.missiles[0].def_id, "torp2");
  // The inventory lists only a module name, yet the fitted bank comes with missiles in it.
  EXPECT_GT(ship.missiles[0].quantity, 0u);
  inventory["special"] = {"mine1"};
  EXPECT_EQ(equip_module(ship, inventory, "special", 0, "mine1").value(), (std::vector<std::string>{"mine1"}));
  EXPECT_TRUE(inventory["special"].empty());
}

TEST_F(HangarRulesTest, CargoIsAddedAndTakenButNeverBelowZero) {
  ASSERT_TRUE(change_cargo(ship, "food", 10));
  ASSERT_TRUE(change_cargo(ship, "food", -4));
  ASSERT_EQ(ship.cargo.size(), 1u);
  EXPECT_EQ(ship.cargo[0].quantity, 6u);
  // Of the 10 units added, 4 were taken and 6 remain, so taking 7 is refused. The refusal leaves
  // the amount alone, since exactly 6 can still be removed next.
  EXPECT_EQ(change_cargo(ship, "food", -7).error(), ErrorReason::NotEnoughCargo);
  ASSERT_TRUE(change_cargo(ship, "food", -6));
  // An entry that reaches zero is dropped from the list instead of staying with quantity 0.
  EXPECT_TRUE(ship.cargo.empty());
}

}  // namespace
}  // namespace kest::testbed
