// What the Equipment tab reads of the world before any node: the fitting
// signature of a hangar slot, slot labels, display names and the picker's
// rows with their enabled states at the funds boundary and the tier cap.
#include <gtest/gtest.h>

#include "client/ui/ui_controller/equipment_kinds.h"
#include "docked_scene_fixture.h"

namespace kest::client::testing {
namespace {

using ui::CatalogEntry;
using ui::PickerRow;

class EquipmentSceneKinds : public ScreenTest {};

TEST_F(EquipmentSceneKinds, AnEmptyHangarSlotsSignatureHoldsTheThreeSingleSlotKindsWithEmptyIds) {
  // Each segment is kind, slot index and module id, joined by bars. Kinds that can have several
  // slots add no segment here, because the slot has no ship to give them any.
  EXPECT_EQ(ui::fitting_signature(*world, 0), "shield:0:|capacitor:0:|generator:0:");
}

TEST_F(EquipmentSceneKinds, TheSignatureListsEverySlotOfEveryKindInTableOrderWithTheMissileIdOnly) {
  // One special is stored but three segments are expected: the ship's slot count sets the number,
  // and slots without an entry get an empty id. The missile count of 3 is left out, so a change in
  // ammunition alone does not alter the signature.
  with([](world::WorldRecord& w) {
    w.hangar.ship_defs[1] = "human_scout";
    w.hangar.shields[1] = "shield1";
    w.hangar.guns[1] = {"laser", ""};
    w.hangar.missile_banks[1] = {core::SlotData{"seek1", 3}};
    w.hangar.specials[1] = {"flare1"};
  });
  EXPECT_EQ(ui::fitting_signature(*world, 1),
            "shield:0:shield1|capacitor:0:|generator:0:|gun:0:laser|gun:1:|missile:0:seek1|special:0:flare1|"
            "special:1:|special:2:");
}

TEST_F(EquipmentSceneKinds, SlotLabelsNumberOnlyTheKindsWithSeveralSlots) {
  EXPECT_EQ(ui::slot_label(*ui::find_module_kind("shield"), 0), "Shield");
  EXPECT_EQ(ui::slot_label(*ui::find_module_kind("gun"), 0), "Gun 1");
  EXPECT_EQ(ui::slot_label(*ui::find_module_kind("missile"), 1), "Missile 2");
  // An unknown kind gives null, so a caller must check before using the result.
  EXPECT_EQ(ui::find_module_kind("hull"), nullptr);
}

TEST(EquipmentSceneNames, AModuleShowsItsCatalogueNameElseItsIdAndAnEmptySlotNothing) {
  const ui::Catalog catalog = {{"gun", {CatalogEntry{"laser", "Laser", 100, 1}}}};
  EXPECT_EQ(ui::module_display_name(catalog, "gun", "laser"), "Laser");
  EXPECT_EQ(ui::module_display_name(catalog, "gun", "mystery"), "mystery");
  EXPECT_EQ(ui::module_display_name(catalog, "turret", "laser"), "laser");
  EXPECT_EQ(ui::module_display_name(catalog, "gun", ""), "");
}

TEST(EquipmentScenePicker, ThePickerListsEntriesUpToTheTierCapAndEnablesWhatTheFundsCover) {
  const std::vector<CatalogEntry> guns = {
      {"laser", "Laser", 1000, 1}, {"ion", "Ion", 1001, 2}, {"plasma", "Plasma", 500, 2}, {"mauler", "Mauler", 9, 3}};
  // The last field is the disabled flag. With funds of 1000, a cost of 1000 is enabled and 1001 is
  // not; the installed entry is disabled though affordable. The cap of 2 drops the tier 3 entry
  // even though it is the cheapest.
  EXPECT_EQ(ui::picker_rows(guns, "plasma", 2, 1000),
            (std::vector<PickerRow>{{"laser", "Laser (tier 1)", "$1,000", "Install", false},
                                    {"ion", "Ion (tier 2)", "$1,001", "Install", true},
                                    {"plasma", "Plasma (tier 2)", "$500", "Installed", true}}));
  // Funds of zero disable rows but do not remove them; the tier cap alone shortens the list.
  EXPECT_EQ(ui::picker_rows(guns, "", ui::kNoTierLimit, 0).size(), 4u);
  EXPECT_TRUE(ui::picker_rows(guns, "", 0, 1000000).empty());
}

}  // namespace
}  // namespace kest::client::testing
