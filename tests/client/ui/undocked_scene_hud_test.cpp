// What the flight screen shows of the world, before any node: the weapons
// panel's rows and dots, the mount layout, the player panel's figures, the
// online list's entries and the bars' maxima.
#include <gtest/gtest.h>

#include "client/ui/ui_controller/undocked_hud.h"
#include "docked_scene_fixture.h"

namespace kest::client::testing {
namespace {

using ui::RowView;
using world::MissileBankState;
using world::SpecialSlotState;

// Checks the functions that turn world state into what the flight screen draws, without building
// any HUD node. The row and dot tests pass in hand-made states and compare whole results, with
// MissileCase pairing a bank with the row it should give. The UndockedSceneFigures tests need a
// world: they change its record through with, then call the function under test on the same
// record.
struct MissileCase {
  const char* what;
  MissileBankState bank;
  RowView row;
};

TEST(UndockedSceneRows, AMissileRowShowsItsCountAndEmptyReadyOrTheWholeSecondsLeft) {
  // Seconds are rounded up: 0.2 left shows 1s, while exactly 2.0 stays 2s, so a cooling bank never
  // reads 0s. A count of zero comes before everything else, so a bank with 1.5 seconds left still
  // reads EMPTY.
  const MissileCase cases[] = {
      {"cooling down", {"Seeker", 3, 4, 0.2f, false}, {"Seeker 3/4 1s", ui::kMissileCoolingColor}},
      {"ready", {"Seeker", 3, 4, 0.0f, true}, {"Seeker 3/4 RDY", ui::kReadyColor}},
      {"empty and ready", {"Seeker", 0, 4, 0.0f, true}, {"Seeker 0/4 EMPTY", ui::kEmptyBankColor}},
      {"empty and cooling", {"Seeker", 0, 4, 1.5f, false}, {"Seeker 0/4 EMPTY", ui::kEmptyBankColor}},
      {"two whole seconds", {"Torpedo", 1, 2, 2.0f, false}, {"Torpedo 1/2 2s", ui::kMissileCoolingColor}},
  };
  for (const MissileCase& c : cases) EXPECT_EQ(ui::missile_row(c.bank), c.row) << c.what;
}

TEST(UndockedSceneRows, ASpecialRowShowsItsKeyItsCountWhenCountedAndReadyOrTheSecondsLeft) {
  // The key shown is the slot's index plus one. kUncountedSpecial in place of a maximum drops the
  // "0/..." part from the row.
  EXPECT_EQ(ui::special_row(0, SpecialSlotState{"Cloak", 0, ui::kUncountedSpecial, 0.0f, 10.0f, true}),
            (RowView{" [1] Cloak READY", ui::kReadyColor}));
  // Index 8 gives key 9, and 4.1 seconds are rounded up to 5s.
  EXPECT_EQ(ui::special_row(8, SpecialSlotState{"Flare", 2, 3, 4.1f, 10.0f, false}),
            (RowView{" [9] Flare 2/3 5s", ui::kSpecialCoolingColor}));
}

TEST(UndockedSceneRows, AMountDotIsGreenWhenReadyYellowWhileReloadingAndDarkWithoutAGun) {
  // The third entry is marked ready but has no name, which counts as no gun. Index 3 lies past the
  // end of the list and gives the same dark dot.
  const std::vector<world::GunReadiness> guns = {{"Laser", true}, {"Laser", false}, {"", true}};
  EXPECT_EQ(ui::mount_dot_color(guns, 0), ui::kReadyColor);
  EXPECT_EQ(ui::mount_dot_color(guns, 1), ui::kMissileCoolingColor);
  EXPECT_EQ(ui::mount_dot_color(guns, 2), ui::kNoWeaponColor);
  EXPECT_EQ(ui::mount_dot_color(guns, 3), ui::kNoWeaponColor);
}

TEST(UndockedSceneRows, MountsAreScaledIntoTheAreaWithYUpAndEachDotCentred) {
  // The centre is (31, 26). The largest coordinate, 10, lands 16 pixels away, so both axes are
  // scaled by 1.6. The gun at y 10 goes to 26 - 16 = 10, less half a 5-pixel dot: 7.5. The turret
  // at x 5 goes to 31 + 8, less 3 for its larger dot.
  const auto dots = ui::mount_dot_positions({62, 52}, world::ShipHardpoints{{{0, 10}, {0, -10}}, {{5, 0}}});
  EXPECT_EQ(dots.guns, (std::vector<godot::Vector2>{{28.5f, 7.5f}, {28.5f, 39.5f}}));
  EXPECT_EQ(dots.turrets, (std::vector<godot::Vector2>{{31.0f + 8.0f - 3.0f, 23.0f}}));
  // Mounts within one unit of the centre are scaled as if one unit out.
  const auto near = ui::mount_dot_positions({62, 52}, world::ShipHardpoints{{{0.5f, 0}}, {}});
  // The scale is 16 / 1, so 0.5 lands 8 pixels out. Divided by its own 0.5 the mount would land
  // the full 16 out, and one exactly at the centre would divide by zero.
  EXPECT_EQ(near.guns, (std::vector<godot::Vector2>{{31.0f + 8.0f - 2.5f, 23.5f}}));
}

class UndockedSceneFigures : public ScreenTest {};

TEST_F(UndockedSceneFigures, ThePlayerPanelShowsNoTeamScoreOrBountyUntilTheRegistryKnowsThePlayer) {
  with([](world::WorldRecord& w) {
    w.username = "Ace";
    w.funds = 1234;
  });
  // The name and funds come from the record itself. A team of -1 stands for unknown, which keeps
  // it apart from team 0.
  EXPECT_EQ(with([](world::WorldRecord& w) { return ui::current_player_figures(w); }),
            (ui::PlayerFigures{"Ace", 1234, -1, 0, 0}));
  world->call("set_local_player", int64_t{42});
  with([](world::WorldRecord& w) {
    // The key has to be the local player id set above; indexing creates the entry.
    core::PlayerEntry& entry = w.game_state.players[42];
    entry.name = "Ace";
    entry.team = 2;
    entry.score = 500;
    entry.bounty = 7;
  });
  EXPECT_EQ(with([](world::WorldRecord& w) { return ui::current_player_figures(w); }),
            (ui::PlayerFigures{"Ace", 1234, 2, 500, 7}));
}

TEST_F(UndockedSceneFigures, TheOnlineListLeavesOutPlayersWithoutANameOrWithABracket) {
  with([](world::WorldRecord& w) {
    w.game_state.players[1].name = "Ace";
    w.game_state.players[1].kills = 3;
    w.game_state.players[2].name = "";
    w.game_state.players[3].name = "[BOT] Drone";
    w.game_state.players[4].name = "Bee";
    w.game_state.players[4].deaths = 2;
  });
  const auto players = with([](world::WorldRecord& w) { return ui::online_players(w); });
  ASSERT_EQ(players.size(), 2u);
  std::vector<std::string> names = {players[0]->name, players[1]->name};
  // Sorted first, so the test does not rely on the order in which the list returns its players.
  std::ranges::sort(names);
  EXPECT_EQ(names, (std::vector<std::string>{"Ace", "Bee"}));
}

TEST_F(UndockedSceneFigures, TheBarMaximaOfAnUnknownShipAreZeroAndAKnownOnesComeFromItsBestLoadout) {
  const auto unknown = with([](world::WorldRecord& w) { return ui::bar_maxima(w, "no_such_ship"); });
  EXPECT_EQ(unknown.shield_capacity, 0.0f);
  EXPECT_EQ(unknown.max_velocity, 0.0f);
  const auto known = with([](world::WorldRecord& w) { return ui::bar_maxima(w, "human_hornet"); });
  EXPECT_EQ(known.max_structure, record().defs.get_ship("human_hornet").max_structure);
  EXPECT_EQ(known.max_velocity, record().defs.get_ship("human_hornet").max_speed);
  // Structure and speed equal the ship's definition, but the shield depends on the chosen loadout,
  // so it is only required to be above zero.
  EXPECT_GT(known.shield_capacity, 0.0f);
}

}  // namespace
}  // namespace kest::client::testing
