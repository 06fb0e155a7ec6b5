// The world-side senders of KestGameBridge: what reaches the zone server for
// each, combat ids passed through the forms in which scripts give them.
#include <gtest/gtest.h>

#include <vector>

#include "bridge_fixture.h"

namespace kest::client::net::testing {
namespace {

namespace msg = protocol::client_msg;
using core::BaseId;
using core::BaseOwner;
using core::CombatId;

// Tests the bridge as the world code uses it, through typed calls instead of calls by name.
class GameBridgeSendersTest : public BridgeFixture {
 protected:
  // Returns the bridge as its GameBridgeSenders base, so the tests can reach only what that
  // interface offers.
  world::GameBridgeSenders& senders() { return *game_bridge; }
};

TEST_F(GameBridgeSendersTest, EachSenderQueuesItsMessageCountedAndInCallOrder) {
  ASSERT_TRUE(connect_zone());
  const BaseId fire{BaseOwner::Player{7}, 3};
  const std::vector<protocol::DronePose> drones{{1, 2, 3, 4}};
  // Inside a station id the owner's id has only 18 bits, up to 262143. 300000 does not fit and
  // comes out as 300000 - 262144 = 37856, the owner expected in the messages below.
  const CombatId owned_by_300000{CombatId::Station{BaseId{BaseOwner::Player{300000}, 5}}};
  const CombatId owned_by_37856{CombatId::Station{BaseId{BaseOwner::Player{37856}, 5}}};
  senders().bridge_send_position(7, "SU", "C", 900, drones, 1, 2, 0.5f, 30);
  senders().bridge_send_position(7, "", "", 901, {}, 1, 2, 0.5f, 30);
  senders().bridge_send_gun_fired(7, "laser", fire, 902, true, 1, 2, 3, 4);
  // This call and the next differ in their target: none at all, and the target with id 0. The two
  // must stay distinct on the wire.
  senders().bridge_send_missile_fired(7, "seek2", fire, 903, std::nullopt, 1, 2, 3, 4);
  senders().bridge_send_missile_fired(7, "seek2", fire, 904, 0, 1, 2, 3, 4);
  senders().bridge_send_combat_pair(fire, owned_by_300000);
  // The same 300000 as a plain player id is not packed and so arrives unchanged.
  senders().bridge_send_combat_pair(fire, CombatId::Player{300000});
  senders().bridge_send_combat_pair(fire, CombatId::None{});
  senders().bridge_send_special_activation(CombatId::None{}, "flare1", fire, 1, 2, 3, 4);
  senders().bridge_send_special_activation(CombatId::Ai{12}, "flare1", fire, 1, 2, 3, 4);
  senders().bridge_send_special_activation(owned_by_300000, "flare1", fire, 1, 2, 3, 4);

  // In the same order as the calls above. The sender takes no values for three of the Position
  // fields, and they go out as 0.0, 0.0 and 0.
  const std::vector<protocol::ClientMsg> expected{
      msg::Position{7, 1, 2, 0.5f, 30, "SU", "C", 900, 0.0f, 0.0f, 0, drones},
      msg::Position{7, 1, 2, 0.5f, 30, "", "", 901, 0.0f, 0.0f, 0, {}},
      msg::GunFired{7, 1, 2, 3, 4, "laser", fire, 902, true},
      msg::MissileFired{7, 1, 2, 3, 4, "seek2", fire, 903, std::nullopt},
      msg::MissileFired{7, 1, 2, 3, 4, "seek2", fire, 904, 0},
      msg::ProjectileHit{fire, owned_by_37856},  // the 18 owner-id bits of a packed id
      msg::ProjectileHit{fire, CombatId::Player{300000}},
      msg::ProjectileHit{fire, CombatId::None{}},
      msg::SpecialActivation{CombatId::None{}, "flare1", fire, 1, 2, 3, 4},
      msg::SpecialActivation{CombatId::Ai{12}, "flare1", fire, 1, 2, 3, 4},
      msg::SpecialActivation{owned_by_37856, "flare1", fire, 1, 2, 3, 4},
  };
  // Checked before waiting for the server, because a message counts as soon as its sender returns
  // and not when it arrives.
  EXPECT_EQ(game_bridge->counters().tx_msgs, expected.size());
  ASSERT_TRUE(zone_received(expected.size()));
  EXPECT_EQ(testbed.zone().messages(), expected);
}

TEST_F(GameBridgeSendersTest, WithoutAZoneConnectionTheReportsAreDroppedSilently) {
  // No connect_zone() comes first, so there is nowhere to send to. World code may therefore report
  // hits without asking about the connection: the report is neither counted nor logged.
  senders().bridge_send_combat_pair(BaseId{BaseOwner::Player{7}, 3}, CombatId::Player{1});
  EXPECT_EQ(game_bridge->counters(), TakenCounts{});
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace kest::client::net::testing
