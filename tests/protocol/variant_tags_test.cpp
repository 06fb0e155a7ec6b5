// The variant tags of every message family and of the small unions they
// carry, against tables of the message definitions: the alternative at each
// index must be the variant of that name.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

#include "core/state/projectile.h"
#include "core/state/ship.h"
#include "protocol/account_response.h"
#include "protocol/auth_request.h"
#include "protocol/client_msg.h"
#include "protocol/records.h"
#include "protocol/server_msg.h"
#include "type_name.h"

namespace kest::protocol {
namespace {

// The entry's position in the list is what gets checked; the index marks in the comments are only
// there to help counting. A type inserted, dropped or swapped in ServerMsg shifts the names after
// it and fails the comparison. Reserved79 shows why a placeholder still needs its line: without it
// DebrisSpawned would sit at 79 instead of 80.
const std::vector<std::string> kServerMsgVariants = {
    /*  0 */ "Position",
    "PositionWithStatus",
    "PlayerJoined",
    "PlayerLeft",
    "Welcome",
    "Clock",
    /*  6 */ "ClockReply",
    "ReplyCode",
    "ServerError",
    "PlayerList",
    "ZoneInfo",
    "GunFired",
    /* 12 */ "MissileFired",
    "MissilePosition",
    "GunHit",
    "MissileHit",
    "SpecialActivation",
    /* 17 */ "ProjectileRemoved",
    "FlareRetarget",
    "ProjectileExpired",
    "AiShipJoined",
    /* 21 */ "WorldSnapshot",
    "AiShipSpawned",
    "StationAggro",
    "TrackerDocked",
    "TrackerUndocked",
    /* 26 */ "TrackerShipChange",
    "TrackerTeamChange",
    "TrackerScore",
    "TrackerShipDestroyed",
    /* 30 */ "TrackerBounty",
    "StationCaptured",
    "StationDestroyed",
    "Chat",
    "NewsBounty",
    /* 35 */ "ServerText",
    "SquadBaseSpawned",
    "SquadBaseDestroyed",
    "NewsSquadBaseKill",
    /* 39 */ "NewsSquadBaseUpgrade",
    "NewsTransfer",
    "NewsNewbieBash",
    "TradePrices",
    "TradeOk",
    /* 44 */ "HangarCargo",
    "ModuleInventoryState",
    "HangarModules",
    "PriceChange",
    /* 48 */ "PriceChangeExpired",
    "ActionAck",
    "ShipBought",
    "ShipSold",
    "HangarSlotSwapped",
    /* 53 */ "CargoSpawned",
    "CargoRemoved",
    "SquadBaseInfo",
    "SquadBaseActionOk",
    /* 57 */ "SquadBaseRemoved",
    "DeathmatchBaseHealth",
    "DeathmatchNewGame",
    "DeathmatchEndGame",
    /* 61 */ "RaceNewGame",
    "RaceFinished",
    "RaceEnded",
    "SquadWarStarting",
    "SquadWarBegin",
    /* 66 */ "SquadWarModeEnded",
    "SquadWarInProgress",
    "KingOfTheFlag",
    "MeteorSpawned",
    /* 70 */ "MeteorLife",
    "MeteorDestroyed",
    "ServerLoadout",
    "NeutralShip",
    "ShipStats",
    /* 75 */ "AdminMute",
    "AdminTransfer",
    "AdminActionOk",
    "AdminActionFailed",
    "Reserved79",
    /* 80 */ "DebrisSpawned",
    "DebrisRemoved",
};

// No entry here has the "Variant" and index form, so each alternative must be a type with a name
// of its own. The strings are last components only, as short_type_name() cuts everything up to the
// final "::" outside template arguments.
const std::vector<std::string> kAccountResponseVariants = {
    /*  0 */ "LoginOk",
    "LoginFailed",
    "AccountCreated",
    "NameExists",
    "PasswordChanged",
    /*  5 */ "PasswordChangeFailed",
    "ForgotPasswordSent",
    "Banned",
    "SaveOk",
    "ZoneList",
    /* 10 */ "Leaderboard",
    "TransferFundsOk",
    "TransferFundsFailed",
    "AddBountyOk",
    /* 14 */ "AddBountyFailed",
    "SquadInfo",
    "SquadActionOk",
    "SquadActionFailed",
    /* 18 */ "SquadBaseLocateOk",
    "SquadBaseNotFound",
    "ZoneToken",
    "ZoneTokenDenied",
    /* 22 */ "ZoneTokenValid",
    "ZoneTokenInvalid",
    "RelayBroadcast",
    "RegisterZoneOk",
    /* 26 */ "RegisterZoneDenied",
};

// A "VariantN" entry stands for an UnnamedVariant, and its number comes from that type's Index
// argument, not from where it sits in the union. The table therefore also checks that the two
// agree: UnnamedVariant<8, ...> placed at position 9 would still give "Variant8" and fail there.
// The field types are not part of the name, so a change to them goes unnoticed here.
const std::vector<std::string> kClientMsgVariants = {
    /*  0 */ "Position",
    "PositionInactive",
    "Variant2",
    "ZoneLogin",
    "Variant4",
    "ClockRequest",
    /*  6 */ "GunFired",
    "MissileFired",
    "Variant8",
    "GunHit",
    "MissileHit",
    "ProjectileHit",
    /* 12 */ "SpecialActivation",
    "MineHit",
    "FlareRetarget",
    "FlareExpired",
    "Chat",
    /* 17 */ "TrackerDocked",
    "TrackerUndocked",
    "TrackerShipChange",
    "TrackerTeamChange",
    /* 21 */ "TrackerScore",
    "TrackerShipDestroyed",
    "Variant23",
    "TradeRequestPrices",
    "TradeBuy",
    /* 26 */ "TradeSell",
    "Variant27",
    "Variant28",
    "BuyShip",
    "SellShip",
    "SwapShip",
    "BuyModule",
    /* 33 */ "SellModule",
    "EquipModule",
    "UnequipModule",
    "PickupCargo",
    "JumpDrive",
    "Variant38",
    /* 39 */ "Variant39",
    "Variant40",
    "SquadBaseRequestInfo",
    "Variant42",
    "Variant43",
    /* 44 */ "Variant44",
    "Variant45",
    "SquadBaseDamage",
    "Variant47",
    "Variant48",
    "Variant49",
    /* 50 */ "Variant50",
    "Variant51",
    "Variant52",
    "Variant53",
    "Variant54",
    "Variant55",
    /* 56 */ "Variant56",
    "MeteorDamage",
    "Variant58",
    "Variant59",
    "Variant60",
    "Variant61",
    /* 62 */ "Variant62",
    "Variant63",
    "Variant64",
    "Variant65",
    "Variant66",
    "Variant67",
};

// The unnamed entries hold places just as the named ones do. Seven of them run from 14 to 20, and
// losing one would move RequestZoneToken from 21 to 20.
const std::vector<std::string> kAuthRequestVariants = {
    /*  0 */ "Login",
    "Signup",
    "ChangePassword",
    "ForgotPassword",
    "Variant4",
    "RequestZoneList",
    /*  6 */ "RequestLeaderboard",
    "TransferFunds",
    "AddBounty",
    "SquadCreate",
    "SquadJoin",
    /* 11 */ "SquadLeave",
    "Variant12",
    "SquadRequestInfo",
    "Variant14",
    "Variant15",
    "Variant16",
    /* 17 */ "Variant17",
    "Variant18",
    "Variant19",
    "Variant20",
    "RequestZoneToken",
    "Variant22",
    /* 23 */ "Variant23",
    "Variant24",
};

// alternative_names() goes through wire::variant_base_t to reach the underlying std::variant, then
// expands its indices in order, so whole vectors can be compared in one step. EXPECT rather than
// ASSERT lets a mismatch in one family leave the checks of the others running.
TEST(VariantTagTest, EveryMessageFamilyHasItsVariantsAtTheirIndices) {
  EXPECT_EQ(alternative_names<ServerMsg>(), kServerMsgVariants);
  EXPECT_EQ(alternative_names<AccountResponse>(), kAccountResponseVariants);
  EXPECT_EQ(alternative_names<ClientMsg>(), kClientMsgVariants);
  EXPECT_EQ(alternative_names<AuthRequest>(), kAuthRequestVariants);
  // The comparisons above already tie each union to its table, so these literals guard against
  // both changing together. A message added to ServerMsg and to its table passes the first check
  // but makes the size 83 and fails here. A deliberate addition has to update the number too; 82
  // entries means the last index is 81.
  EXPECT_EQ(kServerMsgVariants.size(), 82u);
  EXPECT_EQ(kAccountResponseVariants.size(), 27u);
  EXPECT_EQ(kClientMsgVariants.size(), 68u);
  EXPECT_EQ(kAuthRequestVariants.size(), 25u);
}

// These unions are short enough to spell their expected names in place, again in index order and
// covering the whole list, so an extra alternative at the end fails as well.
TEST(VariantTagTest, EveryCarriedUnionHasItsVariantsAtTheirIndices) {
  using Names = std::vector<std::string>;
  // The parentheses around Names{...} are required: the preprocessor does not group by braces, so
  // the commas between the strings would otherwise split the macro's arguments.
  EXPECT_EQ(alternative_names<core::BaseOwner>(), (Names{"None", "Player", "Squad", "Zone"}));
  // Same length and same first two names as BaseOwner, but 2 is Station here and Squad there, so
  // an index from one union must not be read as the other.
  EXPECT_EQ(alternative_names<core::CombatId>(), (Names{"None", "Player", "Station", "Ai"}));
  EXPECT_EQ(alternative_names<ChatChannel>(), (Names{"Global", "Private", "Team", "Squad", "Arena", "War", "Staff"}));
  EXPECT_EQ(alternative_names<ZoneObjectKind>(), (Names{"Starbase", "Planet", "TeamBase", "Asteroid", "NavPoint"}));
  // busy_state() lists its controllers in this same order.
  EXPECT_EQ(alternative_names<core::ShipController>(), (Names{"Player", "Ai", "Drone"}));
  // Order matters as well as membership: exchanging Missile and Mine keeps the same set of names
  // but fails at indices 1 and 2.
  EXPECT_EQ(alternative_names<core::ProjectileKind>(), (Names{"Gun", "Missile", "Mine", "Flare", "Pulsar"}));
}

}  // namespace
}  // namespace kest::protocol
