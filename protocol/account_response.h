/*
 * Defines each reply as a plain struct and joins them in one variant, AccountResponse. A struct
 * with data has a fields function that hands its members to an Io object, so a single list
 * describes the layout for whatever visits it. encode turns a variant into bytes, and
 * decode_account_response turns a payload back into a variant or a DecodeError. The number beside
 * each struct is its position in the variant, so a new reply belongs at the end: inserting one
 * earlier would shift every later tag. The defaulted comparisons let whole messages be compared
 * member by member.
 */
#pragma once

// The replies of the authentication server to the client, one per frame payload.

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "protocol/encoding/encoding.h"
#include "protocol/records.h"

namespace kest::protocol {

namespace account_response {

// Carries the full account record along with the id.
struct LoginOk {  // 0
  std::uint64_t player_id = 0;
  PlayerAccount account;
  std::uint64_t session_timestamp = 0;
  bool operator==(const LoginOk&) const = default;
  // The template accepts any Io type, and the reference is not const so that a visitor can also
  // write into the members.
  template <class Io>
  friend void fields(Io& io, LoginOk& v) {
    // The order of this list is the order in which the members are visited, so reordering it
    // changes the layout, while reordering the declarations above does not.
    io(v.player_id, v.account, v.session_timestamp);
  }
};
// The reason is free text, not a code, so there is no fixed set of values to switch on.
struct LoginFailed {  // 1
  std::string reason;
  bool operator==(const LoginFailed&) const = default;
  template <class Io>
  friend void fields(Io& io, LoginFailed& v) {
    io(v.reason);
  }
};
// Has no members and therefore no fields function; which alternative is held is the whole message.
struct AccountCreated {  // 2
  bool operator==(const AccountCreated&) const = default;
};
struct NameExists {  // 3
  bool operator==(const NameExists&) const = default;
};
struct PasswordChanged {  // 4
  bool operator==(const PasswordChanged&) const = default;
};
// Unlike LoginFailed, this gives no reason, so a receiver learns only that the change failed.
struct PasswordChangeFailed {  // 5
  bool operator==(const PasswordChangeFailed&) const = default;
};
struct ForgotPasswordSent {  // 6, ignored
  std::uint32_t emails_sent = 0;
  bool operator==(const ForgotPasswordSent&) const = default;
  template <class Io>
  friend void fields(Io& io, ForgotPasswordSent& v) {
    io(v.emails_sent);
  }
};
struct Banned {  // 7
  // The duration is text, not a number, so it cannot be used for arithmetic without parsing.
  std::string duration;
  bool operator==(const Banned&) const = default;
  template <class Io>
  friend void fields(Io& io, Banned& v) {
    io(v.duration);
  }
};
// Holds just the timestamp, without a player id, so the message itself does not say whose save it
// answers.
struct SaveOk {  // 8, ignored
  std::uint64_t new_timestamp = 0;
  bool operator==(const SaveOk&) const = default;
  template <class Io>
  friend void fields(Io& io, SaveOk& v) {
    io(v.new_timestamp);
  }
};
// The vector may be empty, which is a valid list with no zones.
struct ZoneList {  // 9
  std::vector<ZoneEntry> zones;
  bool operator==(const ZoneList&) const = default;
  template <class Io>
  friend void fields(Io& io, ZoneList& v) {
    io(v.zones);
  }
};
// The category comes first, then the rows in the order the vector holds them.
struct Leaderboard {  // 10, ignored
  std::string category;
  std::vector<LeaderboardEntry> entries;
  bool operator==(const Leaderboard&) const = default;
  template <class Io>
  friend void fields(Io& io, Leaderboard& v) {
    io(v.category, v.entries);
  }
};
// Both amount and new_funds are signed 64-bit, so the type itself does not rule out negative
// values.
struct TransferFundsOk {  // 11, ignored
  std::uint64_t target_id = 0;
  std::int64_t amount = 0;
  std::int64_t new_funds = 0;
  bool operator==(const TransferFundsOk&) const = default;
  template <class Io>
  friend void fields(Io& io, TransferFundsOk& v) {
    io(v.target_id, v.amount, v.new_funds);
  }
};
struct TransferFundsFailed {  // 12, ignored
  std::string reason;
  bool operator==(const TransferFundsFailed&) const = default;
  template <class Io>
  friend void fields(Io& io, TransferFundsFailed& v) {
    io(v.reason);
  }
};
// The amount is 32 bits wide here, while new_funds and the amount of TransferFundsOk are 64.
// Copying a larger value into it would not fit.
struct AddBountyOk {  // 13, ignored
  std::uint64_t target_id = 0;
  std::int32_t amount = 0;
  std::int64_t new_funds = 0;
  bool operator==(const AddBountyOk&) const = default;
  template <class Io>
  friend void fields(Io& io, AddBountyOk& v) {
    io(v.target_id, v.amount, v.new_funds);
  }
};
struct AddBountyFailed {  // 14, ignored
  std::string reason;
  bool operator==(const AddBountyFailed&) const = default;
  template <class Io>
  friend void fields(Io& io, AddBountyFailed& v) {
    io(v.reason);
  }
};
// An absent password or motd differs from an empty one: nullopt and an empty string compare
// unequal, so code that fills these must not swap one for the other.
struct SquadInfo {  // 15, ignored
  std::string squad_name;
  std::vector<SquadMember> members;
  std::optional<std::string> password;
  std::optional<std::string> motd;
  SquadTreaties treaties;
  bool operator==(const SquadInfo&) const = default;
  template <class Io>
  friend void fields(Io& io, SquadInfo& v) {
    io(v.squad_name, v.members, v.password, v.motd, v.treaties);
  }
};
struct SquadActionOk {  // 16, ignored
  std::string action;
  bool operator==(const SquadActionOk&) const = default;
  template <class Io>
  friend void fields(Io& io, SquadActionOk& v) {
    io(v.action);
  }
};
// Names the action as well as the reason, whereas the other failure replies with a reason leave
// the action to the message type.
struct SquadActionFailed {  // 17, ignored
  std::string action;
  std::string reason;
  bool operator==(const SquadActionFailed&) const = default;
  template <class Io>
  friend void fields(Io& io, SquadActionFailed& v) {
    io(v.action, v.reason);
  }
};
// The coordinates are compared exactly by the defaulted operator, so a tiny rounding difference
// makes two messages unequal, and a NaN makes a message unequal even to itself.
struct SquadBaseLocateOk {  // 18, ignored
  BaseId base_id;
  float x = 0.0f;
  float y = 0.0f;
  std::uint64_t zone_id = 0;
  bool operator==(const SquadBaseLocateOk&) const = default;
  template <class Io>
  friend void fields(Io& io, SquadBaseLocateOk& v) {
    io(v.base_id, v.x, v.y, v.zone_id);
  }
};
// Returns the squad's name, since there is no base id to give.
struct SquadBaseNotFound {  // 19, ignored
  std::string squad_name;
  bool operator==(const SquadBaseNotFound&) const = default;
  template <class Io>
  friend void fields(Io& io, SquadBaseNotFound& v) {
    io(v.squad_name);
  }
};
// The token travels with the zone it was issued for, so the two should be kept together.
struct ZoneToken {  // 20
  std::string token;
  std::uint64_t zone_id = 0;
  bool operator==(const ZoneToken&) const = default;
  template <class Io>
  friend void fields(Io& io, ZoneToken& v) {
    io(v.token, v.zone_id);
  }
};
struct ZoneTokenDenied {  // 21
  std::string reason;
  bool operator==(const ZoneTokenDenied&) const = default;
  template <class Io>
  friend void fields(Io& io, ZoneTokenDenied& v) {
    io(v.reason);
  }
};
// Has the same three members as LoginOk, in the same order, preceded by the username.
struct ZoneTokenValid {  // 22, ignored
  std::string username;
  std::uint64_t player_id = 0;
  PlayerAccount account;
  std::uint64_t session_timestamp = 0;
  bool operator==(const ZoneTokenValid&) const = default;
  template <class Io>
  friend void fields(Io& io, ZoneTokenValid& v) {
    io(v.username, v.player_id, v.account, v.session_timestamp);
  }
};
struct ZoneTokenInvalid {  // 23, ignored
  std::string zone_token;
  bool operator==(const ZoneTokenInvalid&) const = default;
  template <class Io>
  friend void fields(Io& io, ZoneTokenInvalid& v) {
    io(v.zone_token);
  }
};
// The payload is held as raw bytes, and nothing here interprets it; decoding it is a separate step
// for the receiver.
struct RelayBroadcast {  // 24, ignored
  std::vector<std::uint8_t> payload;
  bool operator==(const RelayBroadcast&) const = default;
  template <class Io>
  friend void fields(Io& io, RelayBroadcast& v) {
    io(v.payload);
  }
};
// Another reply without members, told apart from AccountCreated and the like only by its variant
// index.
struct RegisterZoneOk {  // 25, ignored
  bool operator==(const RegisterZoneOk&) const = default;
};
struct RegisterZoneDenied {  // 26, ignored
  std::string reason;
  bool operator==(const RegisterZoneDenied&) const = default;
  template <class Io>
  friend void fields(Io& io, RegisterZoneDenied& v) {
    io(v.reason);
  }
};

}  // namespace account_response

// Everything the authentication server sends; the alternative index is the wire tag.
using AccountResponse = std::variant<
    account_response::LoginOk, account_response::LoginFailed, account_response::AccountCreated,
    account_response::NameExists, account_response::PasswordChanged,
    account_response::PasswordChangeFailed, account_response::ForgotPasswordSent,
    account_response::Banned, account_response::SaveOk, account_response::ZoneList,
    account_response::Leaderboard, account_response::TransferFundsOk,
    account_response::TransferFundsFailed, account_response::AddBountyOk,
    account_response::AddBountyFailed, account_response::SquadInfo, account_response::SquadActionOk,
    account_response::SquadActionFailed, account_response::SquadBaseLocateOk,
    account_response::SquadBaseNotFound, account_response::ZoneToken,
    account_response::ZoneTokenDenied, account_response::ZoneTokenValid,
    account_response::ZoneTokenInvalid, account_response::RelayBroadcast,
    account_response::RegisterZoneOk, account_response::RegisterZoneDenied>;

// Takes the variant, so a single struct such as LoginFailed converts to it implicitly at the call.
[[nodiscard]] std::vector<std::uint8_t> encode(const AccountResponse& message);
// A malformed payload comes back as a DecodeError in the expected, so the result must be tested
// before its value is used.
[[nodiscard]] std::expected<AccountResponse, DecodeError> decode_account_response(
    std::span<const std::uint8_t> payload);

}  // namespace kest::protocol
