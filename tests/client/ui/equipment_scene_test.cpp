// The Equipment tab on a real world: its node tree on entry, the catalogue
// read from the world's dumps in its order, the fitting view, the picker and
// its enabled rows at the funds boundary and the tier cap, install and remove
// with the requests they queue, and when the content is rebuilt.
#include "client/ui/ui_controller/equipment_scene.h"

#include <gtest/gtest.h>

#include "client/ui/ui_controller/screen_controls.h"
#include "docked_scene_fixture.h"
#include "engine/gui/button.h"
#include "engine/gui/containers.h"

namespace kest::client::testing {
namespace {

using godot::Object;
namespace request = world::world_request;

class EquipmentSceneTest : public TabTest {
 protected:
  // The ship sits in slot 1, not slot 0, so a tab that ignored the selected slot would show the
  // wrong fitting. Shield, first gun and missile bank are filled and the rest is empty, which
  // gives both forms of row.
  void SetUp() override {
    TabTest::SetUp();
    with([](world::WorldRecord& w) {
      w.selected_slot = 1;
      w.funds = 8000;
      w.hangar.ship_defs[1] = "human_scout";  // guns up to tier 2, two gun slots, one bank, three specials
      w.hangar.shields[1] = "shield1";
      w.hangar.guns[1] = {"laser", ""};
      w.hangar.missile_banks[1] = {core::SlotData{"seek1", 3}};
    });
  }
  // Pressed buttons are handled and content is rebuilt in here, so a test presses, updates and
  // then reads the lines.
  std::optional<ui::UiPhase> update() { return tab.update(1.0f / 60.0f, world); }
  std::vector<std::string> lines() { return view("Scroll/VBox"); }
  godot::Button* button(const std::string& row, const std::string& text) { return button_in("Scroll/VBox", row, text); }
  // Reads the catalogue that the tab loaded on entry, so the tab must have been entered first. It
  // keeps the expected texts free of the shipped module names.
  std::string name(const char* type, const char* id) const { return ui::module_display_name(tab.catalog(), type, id); }

  ui::EquipmentScene tab;
};

TEST_F(EquipmentSceneTest, EntryBuildsThePanelAndReadsEachKindsCatalogueSortedByTierThenCost) {
  tab.enter(container, world);
  EXPECT_EQ(log_.count(godot::LogKind::PRINT, "[UI] Entered equipment sub-scene"), 1u);
  auto* panel = Object::cast_to<godot::PanelContainer>(container->get_node_or_null("EquipmentPanel"));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->get_position(), godot::Vector2(160, 40));
  EXPECT_EQ(panel->get_custom_minimum_size(), godot::Vector2(600, 510));
  auto* scroll = Object::cast_to<godot::ScrollContainer>(panel->get_node_or_null("Scroll"));
  ASSERT_NE(scroll, nullptr);
  EXPECT_EQ(scroll->get_custom_minimum_size(), godot::Vector2(600, 510));
  ASSERT_NE(Object::cast_to<godot::VBoxContainer>(scroll->get_node_or_null("VBox")), nullptr);
  // Entry builds an empty box; the rows come with the first update.
  EXPECT_EQ(scroll->get_node("VBox")->get_child_count(), 0);

  for (const ui::ModuleKind& kind : ui::kModuleKinds) {
    const auto& entries = tab.catalog().at(kind.type);
    // Compares with a new dump of the same kind, so a record dropped by the loader would show as a
    // smaller size.
    EXPECT_EQ(entries.size(), static_cast<std::size_t>(kind.dump(*world).size())) << kind.type;
    EXPECT_TRUE(std::ranges::is_sorted(entries, {}, [](const ui::CatalogEntry& e) {
      // Pairs compare tier first and cost second, so a cheap tier 2 entry still comes after a dear
      // tier 1 entry.
      return std::pair(e.tier, e.cost);
    })) << kind.type;
  }
  // Turrets have a key of their own but the same entries as guns.
  EXPECT_EQ(tab.catalog().at("turret"), tab.catalog().at("gun"));
}

TEST_F(EquipmentSceneTest, TheFittingViewListsEverySlotWithChangeAndRemoveOnlyWhereAModuleIs) {
  tab.enter(container, world);
  update();
  // The slot labels end in a space, which is why two spaces precede the bar, and why the row names
  // passed to the button helper end in one too. Empty slots have nothing to sell and so lack
  // Remove.
  const std::vector<std::string> expected = {
      "Equipment \u2014 Human Scout  (Funds: $8,000)",
      "Click Change\u2026 to swap a slot; Remove to sell it.",
      "Shield:  | " + name("shield", "shield1") + " | [Change\u2026] | [Remove]",
      "Capacitor:  | [ empty ] | [Change\u2026]",
      "Generator:  | [ empty ] | [Change\u2026]",
      "Gun 1:  | Laser | [Change\u2026] | [Remove]",
      "Gun 2:  | [ empty ] | [Change\u2026]",
      "Missile 1:  | " + name("missile", "seek1") + " | [Change\u2026] | [Remove]",
      "Special 1:  | [ empty ] | [Change\u2026]",
      "Special 2:  | [ empty ] | [Change\u2026]",
      "Special 3:  | [ empty ] | [Change\u2026]",
  };
  EXPECT_EQ(lines(), expected);
}

TEST_F(EquipmentSceneTest, AHangarSlotWithoutAShipShowsOnlyTheHeaderAndTheNotice) {
  with([](world::WorldRecord& w) { w.selected_slot = 2; });
  tab.enter(container, world);
  update();
  EXPECT_EQ(lines(),
            (std::vector<std::string>{"Equipment \u2014   (Funds: $8,000)", "No ship in the active hangar slot."}));
}

TEST_F(EquipmentSceneTest, ChangeThenBackReturnsToTheFittingViewWithoutARequest) {
  tab.enter(container, world);
  update();
  button("Shield: ", "Change\u2026")->set_pressed(true);
  update();
  // The second line tells the views apart: the picker names the slot and its module there, the
  // fitting view gives its hint.
  EXPECT_EQ(lines()[1], "Shield: currently " + name("shield", "shield1"));
  // The Back button stands directly in the box and not in a row, hence the empty row name.
  button("", "< Back")->set_pressed(true);
  update();
  EXPECT_EQ(lines()[1], "Click Change\u2026 to swap a slot; Remove to sell it.");
  EXPECT_TRUE(take_requests().empty());
}

TEST_F(EquipmentSceneTest, TheGunPickerStopsAtTheShipsTierAndEnablesWhatTheFundsCover) {
  tab.enter(container, world);
  update();
  button("Gun 1: ", "Change\u2026")->set_pressed(true);
  update();
  std::vector<std::string> expected = {"Equipment \u2014 Human Scout  (Funds: $8,000)", "Gun 1: currently Laser",
                                       "[< Back]"};
  // Builds the expected rows from the loaded catalogue: guns above tier 2 are left out, and the
  // rest are off when already installed or dearer than 8000.
  for (const ui::CatalogEntry& gun : tab.catalog().at("gun")) {
    if (gun.tier > 2) continue;
    const bool installed = gun.id == "laser";
    expected.push_back(gun.name + " (tier " + std::to_string(gun.tier) + ") | $" +
                       ui::format_thousands(gun.cost).str() + " | [" + (installed ? "Installed" : "Install") + "]" +
                       (installed || gun.cost > 8000 ? "(off)" : ""));
  }
  EXPECT_EQ(lines(), expected);
  // Three header lines and at least two guns, so the comparison cannot pass on a nearly empty
  // picker.
  ASSERT_GT(expected.size(), 4u);

  // One unit less of funds than an entry's cost disables it; equal funds enable it.
  const auto& cheapest_other = *std::ranges::find_if(
      tab.catalog().at("gun"), [](const auto& g) { return g.id != "laser" && g.tier <= 2 && g.cost > 0; });
  const std::string row = cheapest_other.name + " (tier " + std::to_string(cheapest_other.tier) + ")";
  with([&](world::WorldRecord& w) { w.funds = cheapest_other.cost - 1; });
  // The picker stays open while the funds change, and its rows are rebuilt; the button is looked
  // up anew each time because the old one is gone.
  update();
  EXPECT_TRUE(button(row, "Install")->is_disabled());
  with([&](world::WorldRecord& w) { w.funds = cheapest_other.cost; });
  update();
  EXPECT_FALSE(button(row, "Install")->is_disabled());
  EXPECT_EQ(lines()[0],
            "Equipment \u2014 Human Scout  (Funds: $" + ui::format_thousands(cheapest_other.cost).str() + ")");
}

TEST_F(EquipmentSceneTest, TheMissileAndSpecialPickersListTheWholeCatalogue) {
  tab.enter(container, world);
  update();
  button("Missile 1: ", "Change\u2026")->set_pressed(true);
  update();
  // Three header lines plus one row per catalogue entry: these kinds have no tier cap, unlike
  // guns.
  EXPECT_EQ(lines().size(), 3 + tab.catalog().at("missile").size());
  button("", "< Back")->set_pressed(true);
  update();
  button("Special 2: ", "Change\u2026")->set_pressed(true);
  update();
  EXPECT_EQ(lines().size(), 3 + tab.catalog().at("special").size());
  EXPECT_EQ(lines()[1], "Special 2: currently [ empty ]");
}

// The order of the queue matters: the new gun is bought, then equipped in hangar slot 1 at gun
// slot 0, and the old laser is sold last, once its replacement has taken the slot.
TEST_F(EquipmentSceneTest, InstallOnAnOccupiedSlotQueuesTheBuyTheEquipAndTheSaleAndReturnsToTheFitting) {
  tab.enter(container, world);
  update();
  button("Gun 1: ", "Change\u2026")->set_pressed(true);
  update();
  const auto& other = *std::ranges::find_if(tab.catalog().at("gun"), [](const auto& g) { return g.id != "laser"; });
  button(other.name + " (tier " + std::to_string(other.tier) + ")", "Install")->set_pressed(true);
  update();
  const auto queued = take_requests();
  ASSERT_EQ(queued.size(), 3u);
  EXPECT_EQ(std::get<request::BuyModule>(queued[0]), (request::BuyModule{"gun", other.id}));
  EXPECT_EQ(std::get<request::EquipModule>(queued[1]), (request::EquipModule{1, "gun", 0, other.id}));
  EXPECT_EQ(std::get<request::SellModule>(queued[2]), (request::SellModule{"gun", "laser"}));
  EXPECT_EQ(lines()[5], "Gun 1:  | Laser | [Change\u2026] | [Remove]");  // until the world's fitting changes
}

TEST_F(EquipmentSceneTest, RemoveQueuesTheUnequipAndTheSaleAndTheNewFittingRebuildsTheView) {
  tab.enter(container, world);
  update();
  button("Missile 1: ", "Remove")->set_pressed(true);
  update();
  const auto queued = take_requests();
  ASSERT_EQ(queued.size(), 2u);
  // The unequip goes ahead of the sale, so the module is out of its slot when it is sold.
  EXPECT_EQ(std::get<request::UnequipModule>(queued[0]), (request::UnequipModule{1, "missile", 0}));
  EXPECT_EQ(std::get<request::SellModule>(queued[1]), (request::SellModule{"missile", "seek1"}));
  // Plays the world's answer. A bank that is present but has an empty id counts as an empty slot,
  // and the changed fitting is what makes the tab rebuild.
  with([](world::WorldRecord& w) { w.hangar.missile_banks[1] = {core::SlotData{"", 0}}; });
  update();
  EXPECT_EQ(lines()[7], "Missile 1:  | [ empty ] | [Change\u2026]");
}

TEST_F(EquipmentSceneTest, AnUnchangedWorldRebuildsNothing) {
  tab.enter(container, world);
  update();
  // Clears the nodes replaced earlier, so that child 0 is one of the current rows. A rebuild would
  // queue it for deletion, and the flag can be read because no flush follows.
  flush();
  godot::Node* first = container->get_node("EquipmentPanel/Scroll/VBox")->get_child(0);
  update();
  EXPECT_FALSE(first->is_queued_for_deletion());
}

TEST_F(EquipmentSceneTest, LeavingFreesThePanel) {
  tab.enter(container, world);
  update();
  tab.leave(container);
  EXPECT_EQ(log_.count(godot::LogKind::PRINT, "[UI] Leaving equipment sub-scene"), 1u);
  flush();
  EXPECT_EQ(container->get_child_count(), 0);
}

TEST(EquipmentSceneCatalogue, AnUnreadableTierOrCostIsWarnedAboutAndCountsZeroAndAShortRecordIsSkipped) {
  godot::LogCapture log;
  std::array<godot::PackedStringArray, 7> dumps;
  // Fields are id, name, tier and cost. The tier "x" becomes 0, which sorts that entry first;
  // "free" becomes a cost of 0, while "+2" and "-5" are read as numbers. Within tier 2 the costs
  // then run -5, 0, 50. The record with three fields is dropped without a warning.
  dumps[0] = godot::PackedStringArray(
      {"s2\tBig\t2\t50", "s1\tOdd\tx\t10", "short\tThree\t1", "s3\tCheap\t+2\tfree", "s4\tAlso\t2\t-5"});
  const ui::Catalog catalog = ui::load_catalog(dumps);
  EXPECT_EQ(catalog.at("shield"),
            (std::vector<ui::CatalogEntry>{
                {"s1", "Odd", 10, 0}, {"s4", "Also", -5, 2}, {"s3", "Cheap", 0, 2}, {"s2", "Big", 50, 2}}));
  // All seven kinds get a key even when their dump is empty, so a lookup by kind does not fail.
  EXPECT_EQ(catalog.size(), 7u);
  EXPECT_TRUE(catalog.at("special").empty());
  const auto lines = log.lines();
  // The warnings follow the order of the records, s1 before s3, and the entry is kept in both
  // cases.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].kind, godot::LogKind::WARNING);
  EXPECT_EQ(lines[0].text, "Equipment: failed to parse tier 'x': invalid digit found in string");
  EXPECT_EQ(lines[0].function, "load_catalog");
  EXPECT_NE(lines[0].file.find("ui/ui_controller/equipment_scene"), std::string::npos);
  EXPECT_EQ(lines[1].text, "Equipment: failed to parse cost 'free': invalid digit found in string");
}

}  // namespace
}  // namespace kest::client::testing
