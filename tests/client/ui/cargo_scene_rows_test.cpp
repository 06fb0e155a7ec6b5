// What the Cargo tab reads of the world before any node: its header, one row
// per good with the price and owned quantity, the enabled states of Buy 1 and
// Sell 1, and the signatures that tell it to rebuild.
#include <gtest/gtest.h>

#include "client/ui/ui_controller/cargo_rows.h"
#include "docked_scene_fixture.h"

namespace kest::client::testing {
namespace {

using ui::CargoRow;
using ui::GoodEntry;

constexpr int64_t kStation = 77;

class CargoSceneRows : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // The numbers sit on the boundary: funds of 300 just cover food at 300 and miss iron at 301 by
    // one. Liquor gets no price at this station.
    with([](world::WorldRecord& w) {
      w.hangar.ship_defs[0] = "human_scout";  // 40 units of cargo
      w.hangar.cargo[0] = {core::SlotData{"iron", 5}};
      w.funds = 300;
      w.trade_prices[{kStation, "food"}] = 300;
      w.trade_prices[{kStation, "iron"}] = 301;
    });
  }
  std::vector<CargoRow> rows() const { return ui::cargo_rows(*world, goods, 0, kStation); }

  std::vector<GoodEntry> goods = {{"food", "Food", 100}, {"iron", "Iron", 300}, {"liquor", "Liquor", 2000}};
};

TEST_F(CargoSceneRows, RowsFollowTheCatalogueWithPriceOwnedAndWhatTheFundsHoldAndStockAllow) {
  // The two flags are buy disabled, then sell disabled. Food can be bought but none is owned to
  // sell; iron is the reverse. Liquor shows a dash and cannot be bought, so the 2000 in its entry
  // does not stand in for a station price.
  EXPECT_EQ(rows(), (std::vector<CargoRow>{{"food", "Food", "$300", "0", false, true},
                                           {"iron", "Iron", "$301", "5", true, false},
                                           {"liquor", "Liquor", "\u2014", "0", true, true}}));
  EXPECT_EQ(ui::cargo_header(*world, 0), "Cargo \u2014 Human Scout  (Funds: $300, Cargo: 5/40)");
}

TEST_F(CargoSceneRows, AFullHoldDisablesEveryBuyAndALargePriceIsGrouped) {
  with([](world::WorldRecord& w) {
    w.hangar.cargo[0] = {core::SlotData{"iron", 40}};
    // Enough for every price, so only the full hold, 40 of 40, can disable the buttons.
    w.funds = 10000000;
    w.trade_prices[{kStation, "liquor"}] = 1234567;
  });
  for (const CargoRow& row : rows()) EXPECT_TRUE(row.buy_disabled) << row.good_id;
  EXPECT_EQ(rows()[2].price_text, "$1,234,567");
}

TEST_F(CargoSceneRows, AnEmptySlotShowsNoNameAndNoCapacity) {
  // Only slot 0 was given a ship.
  EXPECT_EQ(ui::cargo_header(*world, 2), "Cargo \u2014   (Funds: $300, Cargo: 0/0)");
}

TEST_F(CargoSceneRows, TheSignaturesChangeWithTheCargoAndWithAnyShownPrice) {
  const std::string cargo = ui::cargo_signature(*world, 0);
  const std::string prices = ui::price_signature(*world, goods, kStation);
  EXPECT_EQ(cargo, "iron\tIron\t5");
  // A good without a price is written as 0, so gaining its first price changes the text.
  EXPECT_EQ(prices, "food:300|iron:301|liquor:0");
  with([](world::WorldRecord& w) { w.trade_prices[{kStation, "liquor"}] = 9; });
  EXPECT_NE(ui::price_signature(*world, goods, kStation), prices);
  with([](world::WorldRecord& w) { w.hangar.cargo[0].push_back(core::SlotData{"food", 1}); });
  // Food was added after iron yet comes first, so the signature does not follow the order of the
  // stacks in the hold.
  EXPECT_EQ(ui::cargo_signature(*world, 0), "food\tFood\t1|iron\tIron\t5");
}

}  // namespace
}  // namespace kest::client::testing
