/*
 * Drives the player and ship bookkeeping of a WorldRecord through its free functions and reads the
 * results from the game state, the notices and the name queries. The ship id, compared with the
 * local player id, decides whether a ship is local, remote or AI, and that in turn decides its
 * loadout and whether position reports move it. Ships and player entries are separate: an entry
 * can exist without a ship and outlive it. Counters and bounties are tested at the edges of their
 * integer types.
 */
#include "client/world/player_registry.h"

#include <gtest/gtest.h>

#include <limits>

#include "client/world/ship_queries.h"
#include "engine/core/logging.h"

namespace kest::client::world {
namespace {

// Keeps only the text of each notice, in list order, so that comparisons ignore the sender.
std::vector<std::string> notice_texts(const WorldRecord& world) {
  std::vector<std::string> texts;
  for (const SystemNotice& notice : world.notices) texts.push_back(notice.text);
  return texts;
}

TEST(PlayerRegistry, AddingAShipTwiceKeepsOneShipOneNoticeAndTheSecondName) {
  WorldRecord world;
  add_ship(world, 200000, "ann", 1, "human_scout", 0, 0, 0);
  add_ship(world, 200000, "anna", 1, "human_scout", 0, 0, 0);
  // An empty name leaves "anna" in place, while the team is still updated to 2.
  add_ship(world, 200000, "", 2, "human_scout", 0, 0, 0);
  EXPECT_EQ(world.game_state.ships.size(), 1u);
  EXPECT_EQ(notice_texts(world), std::vector<std::string>{"ann has entered"});
  EXPECT_EQ(player_name(world, 200000), "anna");
  EXPECT_EQ(ship_team_id(world, 200000), 2);
}

TEST(PlayerRegistry, TheShipIdDecidesTheControllerKindAndLoadout) {
  WorldRecord world;
  // Set before the ships are added, so that 42 is recognised as local when its ship is created.
  set_local_player(world, 42);
  add_ship(world, 5000, "bot", 1, "human_scout", 0, 0, 0);
  add_ship(world, 200000, "pilot", 1, "human_scout", 0, 0, 0);
  add_ship(world, 42, "me", 1, "human_scout", 0, 0, 0);
  const core::Ship& ai = *world.game_state.ship_by_id(5000);
  EXPECT_EQ(ai.origin, core::ShipOrigin::Ai);
  EXPECT_TRUE(std::holds_alternative<core::ShipController::Ai>(ai.controller));
  // AI ships get the best loadout for their definition, remote ones the starter loadout.
  EXPECT_EQ(ai.shield_id, core::ShipLoadout::best_for_ship(world.defs, "human_scout").shield_id);
  const core::Ship& remote = *world.game_state.ship_by_id(200000);
  EXPECT_EQ(remote.origin, core::ShipOrigin::Remote);
  EXPECT_EQ(remote.shield_id, core::ShipLoadout::starter_for_ship(world.defs, "human_scout").shield_id);
  EXPECT_EQ(world.game_state.ship_by_id(42)->origin, core::ShipOrigin::Local);
  EXPECT_EQ(world.game_state.position_buffers.count(42), 0u);

  // With both optional values empty, the drone's owner id reads as its own id, 7.
  add_ai_ship(world, NewShip{7, "drone", 1, "drone", core::ShipOrigin::Ai, std::nullopt, std::nullopt, 0, 0, 0});
  EXPECT_EQ(world.game_state.ship_by_id(7)->controller.drone_owner_id(), 7u);
}

TEST(PlayerRegistry, SettingTheLocalPlayerRelabelsTheShips) {
  WorldRecord world;
  add_ship(world, 42, "me", 1, "human_scout", 0, 0, 0);
  add_ship(world, 12, "bot", 1, "human_scout", 0, 0, 0);
  // A wrong origin is put in by hand; relabelling has to work it out again from the id 12.
  world.game_state.ship_by_id(12)->origin = core::ShipOrigin::Remote;
  // Has to be set before the call below, which gives the local player this name in place of "me".
  world.username = "Pilot";
  set_local_player(world, 42);
  EXPECT_EQ(world.game_state.ship_by_id(42)->origin, core::ShipOrigin::Local);
  EXPECT_EQ(world.game_state.ship_by_id(12)->origin, core::ShipOrigin::Ai);
  EXPECT_EQ(world.sim_config.local_player_id, 42u);
  EXPECT_EQ(player_name(world, 42), "Pilot");
}

TEST(PlayerRegistry, PositionReportsOfTheLocalShipOnlySetItsCloakFlags) {
  WorldRecord world;
  set_local_player(world, 42);
  add_ship(world, 42, "me", 1, "human_scout", 10, 10, 0);
  // The status 2 turns the cloak on, but the reported 99, 99 is dropped and x stays at 10.
  update_position(world, 42, 2, 1000, "k", 99, 99, 1, 5);
  const core::Ship& local = *world.game_state.ship_by_id(42);
  EXPECT_TRUE(local.cloak_active);
  EXPECT_EQ(local.x, 10.0f);
  EXPECT_EQ(world.game_state.position_buffers.count(42), 0u);

  // A report for a ship that has not been added yet still starts a buffer with one sample.
  update_position(world, 200000, 1, 1000, "keys", 5, 6, 0.5f, 7);
  EXPECT_EQ(world.game_state.position_buffers.at(200000).samples.size(), 1u);
  add_ship(world, 200000, "pilot", 1, "human_scout", 0, 0, 0);
  // Now that the ship exists the report also writes its position and keys, and status 1 sets
  // stealth where 2 set the cloak.
  update_position(world, 200000, 1, 1050, "keys", 5, 6, 0.5f, 7);
  const core::Ship& remote = *world.game_state.ship_by_id(200000);
  EXPECT_EQ(remote.x, 5.0f);
  EXPECT_TRUE(remote.stealth_active);
  EXPECT_EQ(remote.keys, "keys");
}

TEST(PlayerRegistry, TrackerCountersSaturateAndAZeroBountyKeepsTheStoredOne) {
  WorldRecord world;
  upsert_player_entry(world, 9, "nine", 2, std::numeric_limits<std::int32_t>::max(), 40);
  // The score is already at its maximum, so adding 1 must leave it there instead of wrapping
  // negative.
  update_tracker_stats(world, 9, 1, 0, true, true);
  const core::PlayerEntry& entry = *world.game_state.player_by_id(9);
  EXPECT_EQ(entry.score, std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(entry.bounty, 40);
  EXPECT_EQ(entry.kills, 1);
  // Only the low 32 bits are kept, so 2^32 + 5 becomes 5, which is not zero and replaces the 40.
  update_tracker_stats(world, 9, 0, (1ll << 32) + 5, false, false);
  EXPECT_EQ(world.game_state.player_by_id(9)->bounty, 5);
}

TEST(PlayerRegistry, ADestroyedUnknownShipIsNamedAI) {
  WorldRecord world;
  // Neither 123 nor 0 is known, so both read as AI, and no player entries are created for them.
  // The funds in the text are ten times the bounty: 25 gives 250.
  mark_ship_destroyed(world, 123, 0, 25);
  EXPECT_EQ(notice_texts(world), std::vector<std::string>{"AI (25 BTY, 250 Funds) killed by AI"});
  EXPECT_TRUE(world.game_state.players.empty());

  add_ship(world, 200000, "victim", 1, "human_scout", 0, 0, 0);
  upsert_player_entry(world, 300000, "killer", 2, 0, 0);
  // Ten times this bounty would overflow, so the funds stop at the largest 64-bit value.
  mark_ship_destroyed(world, 200000, 300000, std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(world.notices.back().text, "victim (9223372036854775807 BTY, 9223372036854775807 Funds) killed by killer");
  // The destroyed ship stays in the list, marked dead, and one death and one kill are counted.
  EXPECT_TRUE(world.game_state.ship_by_id(200000)->is_dead());
  EXPECT_EQ(world.game_state.player_by_id(200000)->deaths, 1);
  EXPECT_EQ(world.game_state.player_by_id(300000)->kills, 1);
}

TEST(PlayerRegistry, NamesAreFoundWhateverTheirCase) {
  WorldRecord world;
  upsert_player_entry(world, 3, "émile", 1, 0, 0);
  upsert_player_entry(world, 4, "straße", 1, 0, 0);
  EXPECT_EQ(player_id_by_name(world, "ÉMILE"), 3);
  // The sharp s matches two letters, so the stored and asked names may differ in length.
  EXPECT_EQ(player_id_by_name(world, "STRASSE"), 4);
  EXPECT_EQ(player_id_by_name(world, "nobody"), -1);
}

// Letters outside Latin-1, Latin Extended-A, Greek and Cyrillic, and
// mappings that change a name's length, match too; bytes that are not
// UTF-8 match only themselves.
TEST(PlayerRegistry, NamesOfEveryScriptAreFoundWhateverTheirCase) {
  const struct {
    const char* stored;
    const char* asked;
  } cases[] = {
      {"աշոտ", "ԱՇՈՏ"},      // Armenian
      {"ǆemal", "ǄEMAL"},    // Latin Extended-B
      {"ﬁona", "FIONA"},     // a ligature becomes two letters
      {"ალე", "ᲐᲚᲔ"},  // Georgian Mkhedruli
      {"bad\xff", "BAD\xff"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked);
    // A fresh record for each case leaves just one name that could match.
    WorldRecord world;
    upsert_player_entry(world, 7, c.stored, 1, 0, 0);
    EXPECT_EQ(player_id_by_name(world, c.asked), 7);
  }
}

TEST(PlayerRegistry, TheShipsDumpListsIdAndNameInListOrder) {
  WorldRecord world;
  add_ship(world, 200007, "a", 1, "human_scout", 0, 0, 0);
  add_ship(world, 200009, "b", 1, "human_scout", 0, 0, 0);
  EXPECT_EQ(ships_dump(world), "200007:a;200009:b");
  remove_ship(world, 200007);
  EXPECT_EQ(ships_dump(world), "200009:b");
  // Removing the ship leaves the player entry, so the name can still be looked up.
  EXPECT_EQ(player_name(world, 200007), "a");
}

}  // namespace
}  // namespace kest::client::world
