// The zone server's messages applied to a KestWorld in a running tree: each
// acted-on kind reaches its world operation with its "[net]" lines, the
// ignored kinds leave no trace, and without a world only the lines appear.
#include "client/net/zone_dispatch.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/entities/ship_visual.h"
#include "protocol/snapshot.h"
#include "tests/support/sample_value.h"
#include "world_fixture.h"

namespace kest::client::testing {
namespace {

namespace sm = protocol::server_msg;
using godot::LogKind;
using net::dispatch_server_msg;

// The expected log texts below spell this id out as 200000, so changing the constant means
// changing those texts too.
constexpr std::uint64_t kLocal = 200000;
constexpr std::uint64_t kOther = 300000;

// The zone owner is fixed, so two ids from this helper are equal exactly when their seq is equal.
// Tests pair a spawn with its removal by repeating the seq.
core::BaseId zone_id(std::uint32_t seq) { return core::BaseId{core::BaseOwner::Zone{5}, seq}; }

// A message of the kind with that wire index, every field set.
protocol::ServerMsg sample_of_kind(std::size_t index) {
  return [&]<std::size_t... I>(std::index_sequence<I...>) {
    protocol::ServerMsg message;
    ((I == index ? void(message = protocol::sample_alternative<protocol::ServerMsg, I>()) : void()), ...);
    return message;
  }
  (std::make_index_sequence<std::variant_size_v<protocol::ServerMsg>>());
}

// The same kind with every field at its default.
protocol::ServerMsg default_of_kind(std::size_t index) {
  // Works like the fold in sample_of_kind, but emplace builds the chosen alternative from no
  // arguments, so numbers are 0 and texts and lists are empty.
  return [&]<std::size_t... I>(std::index_sequence<I...>) {
    protocol::ServerMsg message;
    ((I == index ? void(message.emplace<I>()) : void()), ...);
    return message;
  }
  (std::make_index_sequence<std::variant_size_v<protocol::ServerMsg>>());
}

// Starts each test from a world that knows the local player's id and holds one ship, that of
// kOther. The local player has no ship until a test adds it.
class ZoneDispatchTest : public WorldTest {
 protected:
  // The welcome goes first so that the local id is known when the join arrives and kOther is taken
  // as somebody else. It also leaves a Welcome in the mailbox, which later tests must expect to
  // find there.
  void SetUp() override {
    WorldTest::SetUp();
    dispatch(sm::Welcome{kLocal, 9});
    dispatch(sm::PlayerJoined{.pid = kOther, .name = "Vex", .x = 10, .y = 20, .team = 2, .ship_def_id = "human_scout"});
  }
  // Takes the message by value and moves it on, so a caller can pass a temporary or keep its own
  // copy, as the loop over the const cases does.
  void dispatch(protocol::ServerMsg message) { dispatch_server_msg(world, std::move(message)); }

  // What a message can change: the zone, the account caches, the mailbox,
  // the inboxes, the nodes and the output.
  std::string fingerprint() const {
    // Joins the ship dump with sizes and a few scalar values into one text, so two states can be
    // compared with a single string comparison. Containers count by size alone: replacing an entry
    // by another leaves the text as it was. For the mailbox only the kind of reply is included,
    // not its fields.
    const world::WorldRecord& w = record();
    std::string out = world->ships_dump().str();
    // The number of log lines is part of the list, so a message that merely prints something also
    // changes the fingerprint.
    for (const auto count :
         {w.game_state.projectiles.size(), w.game_state.stations.size(), w.game_state.debris.size(),
          w.chat_lines.size(), w.server_texts.size(), w.notices.size(), w.requests.size(), w.trade_prices.size(),
          w.module_inventory.size(), w.ship_nodes.size(), w.projectile_nodes.size(), w.station_nodes.size(),
          w.cargo_nodes.size(), w.meteor_nodes.size(), w.squad_base_nodes.size(), w.debris_nodes.size(),
          w.zone_object_nodes.size(), w.pending_reply.index(), log_.lines().size()}) {
      out += "|" + std::to_string(count);
    }
    // The loadout enters as present or absent, and a missing server error reads the same as an
    // empty one.
    out += "|" + std::to_string(w.funds) + "|" + std::to_string(w.docked_station) + "|" +
           std::to_string(w.server_loadout.has_value()) + "|" + w.last_server_error.value_or("");
    return out;
  }
};

TEST_F(ZoneDispatchTest, TheWelcomeSetsTheLocalPlayerAndFillsTheMailbox) {
  EXPECT_EQ(world->get_local_player_id(), int64_t{kLocal});
  // Compares the whole reply including its second field, 9, so a handler that stored only the
  // player id would fail here.
  EXPECT_EQ(record().pending_reply, world::PendingReply(world::pending_reply::Welcome{kLocal, 9}));
}

TEST_F(ZoneDispatchTest, EveryActedOnKindReachesItsWorldOperation) {
  struct Case {
    const char* what;
    protocol::ServerMsg message;
    std::function<bool(const world::WorldRecord&)> done;
  };
  // Returns null for an unknown id. The cases use this both ways: to see that a ship is gone, and
  // to reach the fields of a ship that must be there.
  const auto ship = [](const world::WorldRecord& w, std::uint64_t id) { return w.game_state.ship_by_id(id); };
  // Each predicate sees the record after set-up plus its one message, which is why exact sizes
  // such as one chat line or one station can be expected. The empty snapshot removes kOther
  // because it replaces the ships wholesale. The squad base is looked up under its packed id as
  // text: seq 1 without an owner gives 1048576, which is 2 to the power of 20.
  const Case cases[] = {
      {"position", sm::Position{.player_id = kOther, .x = 1, .y = 2, .keys = "", .cloak = "S", .timestamp = 5, .drones = {}},
       [](const auto& w) { return w.game_state.position_buffers.contains(kOther); }},
      {"player left", sm::PlayerLeft{kOther}, [&](const auto& w) { return ship(w, kOther) == nullptr; }},
      {"reply code", sm::ReplyCode{77},
       [](const auto& w) { return w.pending_reply == world::PendingReply(world::pending_reply::ReplyCode{77}); }},
      {"server error", sm::ServerError{protocol::ErrorReason::HangarFull},
       [](const auto& w) { return w.last_server_error == "[SERVER ERROR] HangarFull"; }},
      {"player list", sm::PlayerList{{{kOther, "Vex", 3, 40, "x", 7}}},
       [](const auto& w) { return w.game_state.players.at(kOther).score == 40; }},
      {"zone info", sm::ZoneInfo{.width = 9000, .height = 7000, .objects = {{zone_id(1), "Alpha", {}, 5, 6, 1, 2}}, .names = {}},
       [](const auto& w) { return w.sim_config.map_size == 9000.0f && w.station_nodes.size() == 1; }},
      {"gun fired",
       sm::GunFired{.shooter = core::CombatId::Player{kOther}, .gun_def_id = "laser", .fire_id = zone_id(3)},
       [](const auto& w) { return w.game_state.projectiles.size() == 1; }},
      {"special", sm::SpecialActivation{.shooter = core::CombatId::Player{kOther}, .special_def_id = "flare1",
                                        .fire_id = zone_id(4)},
       [](const auto& w) { return w.projectile_nodes.size() == 1; }},
      {"ai ship", sm::AiShipJoined{.ai_ship_id = 42, .name = "Drone", .ship_def_id = "human_scout", .owner = 0},
       [&](const auto& w) { return ship(w, 42) != nullptr && !ship(w, 42)->controller.drone_owner_id(); }},
      {"ai ship spawned", sm::AiShipSpawned{.ai_ship_id = 43, .name = "", .ship_def_id = "human_scout", .owner = kOther},
       [&](const auto& w) { return ship(w, 43) != nullptr; }},
      {"world snapshot", sm::WorldSnapshot{protocol::encode_snapshot(core::GameState{})},
       [&](const auto& w) { return ship(w, kOther) == nullptr; }},
      {"team change", sm::TrackerTeamChange{kOther, 4}, [&](const auto& w) { return ship(w, kOther)->team == 4; }},
      {"docked", sm::TrackerDocked{kOther}, [&](const auto& w) { return ship(w, kOther) == nullptr; }},
      {"chat", sm::Chat{kOther, protocol::chat_channel::Private{kLocal}, "hi"},
       [](const auto& w) {
         // A private line keeps the recipient's id as its target, while the team line in the next
         // case has no recipient and stores -1.
         return w.chat_lines.size() == 1 && w.chat_lines[0].channel == "Private" &&
                w.chat_lines[0].target_id == int64_t{kLocal};
       }},
      {"team chat", sm::Chat{kOther, protocol::chat_channel::Team{}, "all"},
       [](const auto& w) { return w.chat_lines.size() == 1 && w.chat_lines[0].target_id == -1; }},
      {"server text", sm::ServerText{"restart"}, [](const auto& w) { return w.server_texts.size() == 1; }},
      {"squad base", sm::SquadBaseSpawned{.base = core::BaseId{core::BaseOwner::None{}, 1}, .x = 3, .y = 4},
       [](const auto& w) { return w.squad_base_nodes.get("1048576") != nullptr; }},
      {"trade prices", sm::TradePrices{zone_id(2), {{"ore", 12, std::nullopt}}},
       [](const auto& w) { return w.trade_prices.size() == 1; }},
      {"trade ok", sm::TradeOk{"ore", 1, 555}, [](const auto& w) { return w.funds == 555; }},
      {"hangar cargo", sm::HangarCargo{1, {{"ore", 3}}}, [](const auto& w) { return w.hangar.cargo[1].size() == 1; }},
      {"module inventory", sm::ModuleInventoryState{"gun", {"laser"}, 900},
       [](const auto& w) { return w.funds == 900 && w.module_inventory.at("gun").size() == 1; }},
      {"action ack", sm::ActionAck{},
       [](const auto& w) { return w.pending_reply == world::PendingReply(world::pending_reply::ActionAck{}); }},
      {"ship bought", sm::ShipBought{1, core::ShipLoadout{.ship_def_id = "human_scout"}, 100},
       [](const auto& w) {
         // A purchase has two effects to check: hangar slot 1 gets the new hull, and the mailbox
         // gets the reply, which names the hull by its id and not by the full loadout that came in
         // the message.
         return w.hangar.ship_defs[1] == "human_scout" &&
                w.pending_reply == world::PendingReply(world::pending_reply::ShipBought{"human_scout", 1, 100});
       }},
      {"ship sold", sm::ShipSold{2, 8, 300},
       [](const auto& w) {
         // The third field ends up in two places, the reply and the account's funds, so both must
         // read 300.
         return w.pending_reply == world::PendingReply(world::pending_reply::ShipSold{2, 8, 300}) && w.funds == 300;
       }},
      {"slot swapped", sm::HangarSlotSwapped{0, 8, 301},
       [](const auto& w) {
         // The reply must keep the two slots in the order of the message; 0 and 8 differ so that
         // an exchange of them would show.
         return w.pending_reply == world::PendingReply(world::pending_reply::SlotSwapped{0, 8, 301});
       }},
      {"cargo", sm::CargoSpawned{zone_id(6), "ore", 2, 1, 1}, [](const auto& w) { return w.cargo_nodes.size(); }},
      {"meteor", sm::MeteorSpawned{.meteor_id = zone_id(7), .target_name = "", .life = 5},
       [](const auto& w) { return w.meteor_nodes.get(std::to_string(core::pack_entity_id(zone_id(7)))) != nullptr; }},
      {"server loadout", sm::ServerLoadout{core::ShipLoadout{.ship_def_id = "human_scout"}},
       [](const auto& w) { return w.server_loadout && w.server_loadout->ship_def_id == "human_scout"; }},
      {"ship stats", sm::ShipStats{kOther, 12, 99, 34},
       [&](const auto& w) { return ship(w, kOther)->shield == 12 && ship(w, kOther)->structure == 34; }},
      {"debris", sm::DebrisSpawned{.debris_id = 8, .ship_def_id = "human_scout"},
       [](const auto& w) { return w.debris_nodes.contains(8); }},
  };
  // The calls stay balanced with the framework's own: the first TearDown closes the set-up made
  // before the test body, and the last SetUp is closed by the framework afterwards. Leaving out
  // either call would break that pairing.
  for (const Case& c : cases) {
    TearDown();  // a fresh world per case
    SetUp();
    dispatch(c.message);
    // The case name is added to the failure text because the loop gives no other hint which
    // message went wrong.
    EXPECT_TRUE(c.done(record())) << c.what;
  }
}

// Every removal repeats the id of the spawn before it. No frame runs in between, so the entries
// have to leave the record during the dispatch itself, whatever happens to their nodes.
TEST_F(ZoneDispatchTest, RemovalsUndoWhatTheSpawnsMade) {
  dispatch(sm::GunFired{.shooter = core::CombatId::Player{kOther}, .gun_def_id = "laser", .fire_id = zone_id(3)});
  dispatch(sm::ProjectileExpired{zone_id(3)});
  dispatch(sm::SquadBaseSpawned{.base = zone_id(1)});
  dispatch(sm::SquadBaseRemoved{zone_id(1)});
  dispatch(sm::DebrisSpawned{.debris_id = 8, .ship_def_id = "human_scout"});
  dispatch(sm::DebrisRemoved{8});
  dispatch(sm::CargoSpawned{zone_id(6), "ore", 2, 1, 1});
  dispatch(sm::CargoRemoved{zone_id(6), 0});
  EXPECT_TRUE(record().game_state.projectiles.empty());
  EXPECT_TRUE(record().squad_base_nodes.empty());
  EXPECT_TRUE(record().debris_nodes.empty());
  EXPECT_TRUE(record().cargo_nodes.empty());
}

TEST_F(ZoneDispatchTest, APlayerJoinedForTheLocalPlayerAddsTheShipOnlyWhileItDoesNotExist) {
  // Both coordinates end in a half on purpose. The log rounds halves to the even neighbour, so 1.5
  // prints as 2 and -2.5 as -2; rounding away from zero would print -3.
  const sm::PlayerJoined self{
      .pid = kLocal, .name = "Me", .x = 1.5f, .y = -2.5f, .team = 1, .ship_def_id = "human_scout"};
  dispatch(self);
  ASSERT_NE(record().game_state.ship_by_id(kLocal), nullptr);
  EXPECT_TRUE(log_.contains(LogKind::PRINT, "[net] PlayerJoined pid=200000 name='Me' team=1 pos=(2,-2)"));
  // Cleared so that the count of one below belongs to the second join alone.
  log_.clear();
  // The repeated join still prints its usual line and then the line about skipping, but adds no
  // ship. The two ships counted at the end are kOther from the set-up and the local one from the
  // first join.
  dispatch(self);
  EXPECT_EQ(log_.count(LogKind::PRINT, "[net] PlayerJoined pid=200000"), 1u);
  EXPECT_TRUE(log_.contains(LogKind::PRINT, "[net] skipping PlayerJoined for local player (ship already exists)"));
  EXPECT_EQ(world->ship_count(), 2);
}

TEST_F(ZoneDispatchTest, TheLocalPlayersDockingReportDocksAtTheFirstStationKnown) {
  dispatch(sm::TrackerDocked{kLocal});
  EXPECT_EQ(record().docked_station, -1);  // no station known
  // Puts a bare station into the state without a zone message, so docking has to find it in the
  // state's list and cannot depend on a station node.
  world->with_record("test", [](world::WorldRecord& w) {
    w.game_state.stations.push_back(core::Station{});
    w.game_state.stations.back().id = zone_id(2);
  });
  dispatch(sm::TrackerDocked{kLocal});
  // The docked station is stored as a signed 64-bit packed id, with -1 standing for none, so the
  // expected value is cast in the same way.
  const auto first = static_cast<std::int64_t>(core::pack_entity_id(zone_id(2)));
  EXPECT_EQ(record().docked_station, first);
  // Gives the one known station another id. If the next report docked again, docked_station would
  // change to the packed form of seq 3; keeping the old value shows that a docked player is left
  // alone.
  world->with_record("test", [](world::WorldRecord& w) { w.game_state.stations.front().id = zone_id(3); });
  dispatch(sm::TrackerDocked{kLocal});
  EXPECT_EQ(record().docked_station, first);  // already docked
  EXPECT_TRUE(log_.contains(LogKind::PRINT, "[net] TrackerDocked pid=200000"));
}

TEST_F(ZoneDispatchTest, AMissileWithATargetIsGuidedAndOneWithoutFliesUnguided) {
  // The two rounds differ in the target alone: the first has none, the second names id 7, which
  // belongs to no ship here. A target must therefore survive even if it cannot be found.
  for (const auto target : {std::optional<std::uint64_t>{}, std::optional<std::uint64_t>{7}}) {
    // Both rounds fire under the same id, so the list is emptied first and the size of 1 speaks
    // for the current missile.
    world->with_record("test", [](world::WorldRecord& w) { w.game_state.projectiles.clear(); });
    dispatch(sm::MissileFired{
        .shooter = core::CombatId::Player{kOther}, .missile_def_id = "torp1", .fire_id = zone_id(9), .target = target});
    ASSERT_EQ(record().game_state.projectiles.size(), 1u);
    // std::get throws if the projectile is of another kind, so this line also checks that a
    // missile was made.
    const auto& missile = std::get<core::ProjectileKind::Missile>(record().game_state.projectiles[0].kind);
    EXPECT_EQ(missile.target.has_value(), target.has_value());
  }
}

TEST_F(ZoneDispatchTest, TheModuleInventoryLineListsTheIdsInDebugForm) {
  // The second id contains quotes to show the escaping: in the printed list each inner quote has a
  // backslash before it, and the ids are wrapped in quotes and parted by a comma and a space.
  dispatch(sm::ModuleInventoryState{"gun", {"laser", "say \"hi\""}, 12});
  EXPECT_TRUE(log_.contains(LogKind::PRINT,
                            "[net] ModuleInventoryState type=gun inv=[\"laser\", \"say \\\"hi\\\"\"] funds=12"));
}

TEST_F(ZoneDispatchTest, IgnoredKindsLeaveTheWorldTheMailboxAndTheOutputUnchanged) {
  std::size_t ignored = 0;
  // Walks the whole variant by wire index, so a kind added to the protocol is covered here without
  // a new case.
  for (std::size_t index = 0; index < std::variant_size_v<protocol::ServerMsg>; ++index) {
    if (net::acts_on_server_msg(index)) continue;
    ++ignored;
    // Taken afresh for each kind, so one failure does not make the following kinds fail as well.
    const std::string before = fingerprint();
    // Uses the sample with its fields set, because a message full of defaults could be applied and
    // still leave the counts and sums as they were.
    dispatch(sample_of_kind(index));
    EXPECT_EQ(fingerprint(), before) << "kind " << index;
  }
  // Pins how many kinds are ignored. When a kind is added as ignored, or moves between the two
  // groups, this number has to change with it.
  EXPECT_EQ(ignored, 25u);
}

TEST_F(ZoneDispatchTest, WithoutAWorldOnlyTheProgressLinesAppear) {
  // Sends the acted-on and the ignored kinds alike; with a null world none of them may crash, and
  // the kinds not named in the expected lines must stay silent.
  for (std::size_t index = 0; index < std::variant_size_v<protocol::ServerMsg>; ++index) {
    dispatch_server_msg(nullptr, default_of_kind(index));
  }
  std::vector<std::string> lines;
  for (const auto& line : log_.lines()) lines.push_back(line.text);
  // The order follows the wire indexes, since the loop above dispatches in that order. Reordering
  // the alternatives of ServerMsg would reorder these lines.
  const std::vector<std::string> expected = {
      "[net] PlayerJoined pid=0 name='' team=0 pos=(0,0)", "[net] PlayerLeft pid=0", "[net] WorldSnapshot (0 bytes)",
      "[net] TrackerDocked pid=0", "[net] ModuleInventoryState type= inv=[] funds=0"};
  // Lines of the fixture's own set-up come first.
  ASSERT_GE(lines.size(), expected.size());
  // Compares just the tail of the log. The size check before it is an ASSERT because stepping back
  // further than the log is long would give an invalid iterator.
  EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<std::ptrdiff_t>(expected.size()), lines.end()),
            expected);
}

TEST(ZoneValues, CloakTextsGiveTheirStatus) {
  // The letter S counts wherever it stands, so "xS" gives 1 like "S". "SC" shows the higher status
  // winning over the S, "1" alone also gives 2, and an unknown letter gives 0 like the empty text.
  const std::pair<const char*, std::int64_t> cases[] = {{"SC", 2}, {"S", 1}, {"", 0}, {"1", 2}, {"xS", 1}, {"z", 0}};
  for (const auto& [text, status] : cases) EXPECT_EQ(net::zone_values::cloak_status(text), status) << text;
}

TEST(ZoneValues, PackedIdsBecomeUnsignedDecimalTexts) {
  // Seq 1 contributes 1048576 and the player owner the extra 1. The squad base case above has the
  // same seq without an owner and lacks that 1.
  EXPECT_EQ(net::zone_values::packed_id_text(core::BaseId{core::BaseOwner::Player{0}, 1}), "1048577");
}

TEST(ZoneValues, WholeNumbersRoundWithoutADecimalPoint) {
  EXPECT_EQ(net::zone_values::rounded_number_text(2.6f), "3");
  EXPECT_EQ(net::zone_values::rounded_number_text(-7.2f), "-7");
  // A float holds 1e9 exactly, so all ten digits must appear, with no exponent form.
  EXPECT_EQ(net::zone_values::rounded_number_text(1e9f), "1000000000");
}

}  // namespace
}  // namespace kest::client::testing
