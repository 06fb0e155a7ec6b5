// The Cargo tab on a real world: its node tree and price requests on entry,
// the price refresh every five seconds and on "Refresh Prices", the rows and
// their Buy 1 and Sell 1 requests, and when the content is rebuilt.
#include "client/ui/ui_controller/cargo_scene.h"

#include <gtest/gtest.h>

#include "docked_scene_fixture.h"
#include "engine/gui/containers.h"

namespace kest::client::testing {
namespace {

using godot::Object;
namespace request = world::world_request;

// The docked station and the station half of each price key are the same number here, which is
// what lets the seeded prices reach the rows.
constexpr int64_t kStation = 77;

class CargoSceneTest : public TabTest {
 protected:
  // Seeds slot 0 before a test enters the tab. Iron is the one good both priced and owned, and 500
  // of funds cover its price of 300, so both of its buttons start enabled.
  void SetUp() override {
    TabTest::SetUp();
    with([](world::WorldRecord& w) {
      w.docked_station = kStation;
      w.hangar.ship_defs[0] = "human_scout";
      w.hangar.cargo[0] = {core::SlotData{"iron", 2}};
      w.funds = 500;
      w.trade_prices[{kStation, "iron"}] = 300;
    });
  }
  std::optional<ui::UiPhase> update(float delta = 1.0f / 60.0f) { return tab.update(delta, world); }
  std::vector<std::string> lines() { return view("VBox"); }
  // An empty row finds a button standing directly in the box, such as "Refresh Prices". The search
  // flushes deletions first, so a pointer kept from before a rebuild may be dead after this call;
  // fetch the button again instead.
  godot::Button* button(const std::string& row, const std::string& text) { return button_in("VBox", row, text); }
  // Drains the whole queue, not just the price requests, so each count covers the time since the
  // previous take and other requests are lost with it.
  std::size_t price_requests() { return requests_of<request::TradePrices>(take_requests()).size(); }
  std::string good_name(const char* id) const { return record().defs.get_trade_good(id).name; }

  ui::CargoScene tab;
};

TEST_F(CargoSceneTest, EntryBuildsThePanelReadsTheGoodsInDumpOrderAndAsksForPricesTwice) {
  tab.enter(container, world);
  EXPECT_EQ(log_.count(godot::LogKind::PRINT, "[UI] Entered cargo sub-scene"), 1u);
  auto* panel = Object::cast_to<godot::PanelContainer>(container->get_node_or_null("CargoPanel"));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->get_position(), godot::Vector2(160, 40));
  EXPECT_EQ(panel->get_custom_minimum_size(), godot::Vector2(600, 510));
  ASSERT_NE(Object::cast_to<godot::VBoxContainer>(panel->get_node_or_null("VBox")), nullptr);
  EXPECT_EQ(tab.goods(), ui::load_goods(world->trade_good_defs_dump()));
  EXPECT_TRUE(std::ranges::is_sorted(tab.goods(), {}, &ui::GoodEntry::id));
  EXPECT_EQ(price_requests(), 1u);
  update();
  EXPECT_EQ(price_requests(), 1u);  // the first update asks again
}

// The deltas are exact binary fractions, so 4.0 + 0.5 + 0.5 reaches five seconds without rounding.
// The button's request comes at 4.5; had it restarted the timer, the next update would stand at
// 0.5 and ask for nothing. The final 4.9 then stays below a full interval counted from the timer's
// own request.
TEST_F(CargoSceneTest, PricesAreAskedForEveryFiveSecondsAndOnRefreshWhichKeepsTheTimer) {
  tab.enter(container, world);
  update(0.0f);
  take_requests();
  update(4.0f);
  EXPECT_EQ(price_requests(), 0u);
  button("", "Refresh Prices")->set_pressed(true);
  update(0.5f);
  EXPECT_EQ(price_requests(), 1u);
  EXPECT_FALSE(button("", "Refresh Prices")->is_pressed());
  update(0.5f);  // five seconds after the first update
  EXPECT_EQ(requests_of<request::TradePrices>(take_requests()), std::vector<request::TradePrices>{{kStation}});
  update(4.9f);
  EXPECT_EQ(price_requests(), 0u);
}

TEST_F(CargoSceneTest, RowsShowPriceAndOwnedInCatalogueOrderAndBuyOrSellOneUnit) {
  tab.enter(container, world);
  update();
  const std::vector<std::string> shown = lines();
  EXPECT_EQ(shown[0], "Cargo \u2014 Human Scout  (Funds: $500, Cargo: 2/40)");
  EXPECT_EQ(shown[1], "[Refresh Prices]");
  EXPECT_EQ(shown[2], "Good           Price    Owned   Actions");
  ASSERT_EQ(shown.size(), 3 + tab.goods().size());
  for (std::size_t i = 0; i < tab.goods().size(); ++i) {
    const ui::GoodEntry& good = tab.goods()[i];
    // A good without a price shows a dash and has both buttons off, whatever the funds are.
    const std::string expected = good.id == "iron" ? good.name + " | $300 | 2 | [Buy 1] | [Sell 1]"
                                                   : good.name + " | \u2014 | 0 | [Buy 1](off) | [Sell 1](off)";
    EXPECT_EQ(shown[3 + i], expected) << good.id;
  }

  take_requests();
  // Setting the pressed state stands in for a click: the tab polls its buttons in update, queues
  // the request and releases the button.
  button(good_name("iron"), "Buy 1")->set_pressed(true);
  update();
  EXPECT_EQ(requests_of<request::TradeBuy>(take_requests()), (std::vector<request::TradeBuy>{{kStation, "iron", 1}}));
  EXPECT_FALSE(button(good_name("iron"), "Buy 1")->is_pressed());
  button(good_name("iron"), "Sell 1")->set_pressed(true);
  update();
  EXPECT_EQ(requests_of<request::TradeSell>(take_requests()), (std::vector<request::TradeSell>{{kStation, "iron", 1}}));
}

TEST_F(CargoSceneTest, APriceArrivingOrTheFundsRunningShortRebuildTheRows) {
  tab.enter(container, world);
  update();
  const std::string food = good_name("food");
  EXPECT_EQ(lines()[3], food + " | \u2014 | 0 | [Buy 1](off) | [Sell 1](off)");
  with([](world::WorldRecord& w) { w.trade_prices[{kStation, "food"}] = 500; });
  update();
  EXPECT_EQ(lines()[3], food + " | $500 | 0 | [Buy 1] | [Sell 1](off)");  // funds equal to the price
  with([](world::WorldRecord& w) { w.funds = 499; });
  update();
  EXPECT_EQ(lines()[3], food + " | $500 | 0 | [Buy 1](off) | [Sell 1](off)");
}

TEST_F(CargoSceneTest, AHangarSlotWithoutAShipShowsTheHeaderAndTheNoticeOnly) {
  // Slot 3 has no ship definition, so the title's ship name is empty, which leaves two spaces
  // after the dash, and the cargo count reads 0/0.
  with([](world::WorldRecord& w) { w.selected_slot = 3; });
  tab.enter(container, world);
  update();
  EXPECT_EQ(lines(), (std::vector<std::string>{"Cargo \u2014   (Funds: $500, Cargo: 0/0)",
                                               "No ship in the active hangar slot."}));
}

TEST_F(CargoSceneTest, WhileNotDockedPressedButtonsAreOnlyReleased) {
  tab.enter(container, world);
  update();
  with([](world::WorldRecord& w) { w.docked_station = -1; });
  take_requests();
  godot::Button* buy = button(good_name("iron"), "Buy 1");
  buy->set_pressed(true);
  // Six seconds would be past a price refresh, so the empty queue shows that the timer asks for
  // nothing either. The pointer to the button outlives the update because nodes are freed by
  // flush, which nothing calls before the last check.
  update(6.0f);
  EXPECT_TRUE(take_requests().empty());
  EXPECT_FALSE(buy->is_pressed());
}

TEST_F(CargoSceneTest, APanelFreedElsewhereLeavesTheTabReadingNoButtons) {
  tab.enter(container, world);
  update();
  // Queueing alone would leave the panel alive; the flush really frees it, so the next update runs
  // with the tab's nodes gone.
  container->get_node("CargoPanel")->queue_free();
  flush();
  take_requests();
  EXPECT_NO_THROW(update());
  EXPECT_TRUE(requests_of<request::TradeBuy>(take_requests()).empty());
}

TEST_F(CargoSceneTest, LeavingFreesThePanel) {
  tab.enter(container, world);
  update();
  tab.leave(container);
  EXPECT_EQ(log_.count(godot::LogKind::PRINT, "[UI] Leaving cargo sub-scene"), 1u);
  // Leaving merely queues the panel for deletion, so the container is counted after the flush.
  flush();
  EXPECT_EQ(container->get_child_count(), 0);
}

TEST(CargoSceneGoods, AnUnreadableBaseCostIsWarnedAboutAndCountsZeroAndAnOddRecordIsSkipped) {
  godot::LogCapture log;
  // Records are tab-separated id, name and base cost. "lots" becomes 0 with a warning; the records
  // with two and four fields are dropped without one, hence the single log line. The result keeps
  // the input order, b before a, so the sorted order seen on entry comes from the dump and not
  // from the loader.
  const auto goods = ui::load_goods(godot::PackedStringArray({"b\tBee\t10", "a\tAnt\tlots", "c\tCut", "d\tD\t1\t2"}));
  EXPECT_EQ(goods, (std::vector<ui::GoodEntry>{{"b", "Bee", 10}, {"a", "Ant", 0}}));
  const auto lines = log.lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].kind, godot::LogKind::WARNING);
  EXPECT_EQ(lines[0].text, "Cargo: failed to parse cost 'lots': invalid digit found in string");
  EXPECT_EQ(lines[0].function, "load_goods");
  EXPECT_NE(lines[0].file.find("ui/ui_controller/cargo_scene"), std::string::npos);
}

}  // namespace
}  // namespace kest::client::testing
