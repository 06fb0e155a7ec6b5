/*
 * Each request is a plain struct whose hidden friend `fields` names its members in wire order, the
 * one list that encoding and decoding both walk. AuthRequest joins the structs in a variant, and
 * the number beside a struct or inside an UnnamedVariant has to match its position there.
 * `decode_auth_request` picks the alternative from the tag, fills its fields in order and returns
 * it, or returns the first error. Inserting an alternative anywhere but at the end shifts the tags
 * after it and breaks the peer.
 */
#pragma once

// The requests of the client to the auth server: one value per frame payload
// on the auth channel, its variant index the wire tag. The client builds 13
// of the 25 variants; the others keep their place and layout for the peer.

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "protocol/encoding/decode_error.h"
#include "protocol/records.h"
#include "protocol/unnamed_variant.h"

namespace kest::protocol {

namespace auth_request {

// A string travels as a varint byte count and then its UTF-8 bytes, without a terminator.
// Login{"ab", "c"} is 00 02 61 62 01 63.
struct Login {  // 0
  std::string username{};
  std::string password{};
  bool operator==(const Login&) const = default;
  // `v` is not const because the reader stores into the members through this same list.
  template <class Io>
  friend void fields(Io& io, Login& v) {
    io(v.username, v.password);
  }
};

struct Signup {  // 1
  std::string username{};
  std::string password{};
  std::string email{};
  bool operator==(const Signup&) const = default;
  template <class Io>
  friend void fields(Io& io, Signup& v) {
    io(v.username, v.password, v.email);
  }
};

struct ChangePassword {  // 2
  std::string username{};
  std::string old_password{};
  std::string new_password{};
  std::string email{};
  bool operator==(const ChangePassword&) const = default;
  template <class Io>
  friend void fields(Io& io, ChangePassword& v) {
    // The wire carries no field names, so swapping two of these strings on one side would still
    // decode without an error, into the wrong members.
    io(v.username, v.old_password, v.new_password, v.email);
  }
};

struct ForgotPassword {  // 3
  std::string email{};
  bool operator==(const ForgotPassword&) const = default;
  template <class Io>
  friend void fields(Io& io, ForgotPassword& v) {
    io(v.email);
  }
};

using Variant4 = UnnamedVariant<4, std::string, std::string, PlayerAccount, std::uint64_t>;

// An empty struct needs no `fields`: the reader handles empty types before it looks for a field
// list. The whole payload is the byte 05.
struct RequestZoneList {  // 5
  bool operator==(const RequestZoneList&) const = default;
};

struct RequestLeaderboard {  // 6
  std::string category{};
  bool operator==(const RequestLeaderboard&) const = default;
  template <class Io>
  friend void fields(Io& io, RequestLeaderboard& v) {
    io(v.category);
  }
};

struct TransferFunds {  // 7
  std::uint64_t target_id = 0;
  std::int64_t amount = 0;
  bool operator==(const TransferFunds&) const = default;
  template <class Io>
  friend void fields(Io& io, TransferFunds& v) {
    // The signed amount is zigzag-coded, so small negative values stay short: target 300 and
    // amount -3 give 07 AC 02 05.
    io(v.target_id, v.amount);
  }
};

struct AddBounty {  // 8
  std::uint64_t target_id = 0;
  // Narrower than the amount of TransferFunds: the decoder takes at most five varint bytes here
  // and fails with BadVarint on a longer one.
  std::int32_t amount = 0;
  bool operator==(const AddBounty&) const = default;
  template <class Io>
  friend void fields(Io& io, AddBounty& v) {
    io(v.target_id, v.amount);
  }
};

struct SquadCreate {  // 9
  std::string squad_name{};
  std::string squad_password{};
  bool operator==(const SquadCreate&) const = default;
  template <class Io>
  friend void fields(Io& io, SquadCreate& v) {
    io(v.squad_name, v.squad_password);
  }
};

// Has the same layout as SquadCreate; only the tag, 0A against 09, tells them apart.
struct SquadJoin {  // 10
  std::string squad_name{};
  std::string squad_password{};
  bool operator==(const SquadJoin&) const = default;
  template <class Io>
  friend void fields(Io& io, SquadJoin& v) {
    io(v.squad_name, v.squad_password);
  }
};

struct SquadLeave {  // 11
  bool operator==(const SquadLeave&) const = default;
};

using Variant12 = UnnamedVariant<12, std::string, std::string>;

struct SquadRequestInfo {  // 13
  std::string squad_name{};
  bool operator==(const SquadRequestInfo&) const = default;
  template <class Io>
  friend void fields(Io& io, SquadRequestInfo& v) {
    io(v.squad_name);
  }
};

using Variant14 = UnnamedVariant<14, std::string>;
using Variant15 = UnnamedVariant<15, std::string>;
using Variant16 = UnnamedVariant<16, std::string>;
using Variant17 = UnnamedVariant<17, std::string>;
using Variant18 = UnnamedVariant<18, std::string>;
using Variant19 =
    UnnamedVariant<19, std::vector<std::string>, std::vector<std::string>, std::uint8_t>;
using Variant20 = UnnamedVariant<20, std::string>;

struct RequestZoneToken {  // 21
  std::uint64_t zone_id = 0;
  bool operator==(const RequestZoneToken&) const = default;
  template <class Io>
  friend void fields(Io& io, RequestZoneToken& v) {
    io(v.zone_id);
  }
};

using Variant22 = UnnamedVariant<22, std::string>;
using Variant23 = UnnamedVariant<23, std::uint64_t, ChatChannel, std::string>;
using Variant24 = UnnamedVariant<24, std::uint64_t, std::string, std::string, std::uint16_t>;

}  // namespace auth_request

using AuthRequest =
    std::variant<auth_request::Login, auth_request::Signup, auth_request::ChangePassword,
                 auth_request::ForgotPassword, auth_request::Variant4,
                 auth_request::RequestZoneList, auth_request::RequestLeaderboard,
                 auth_request::TransferFunds, auth_request::AddBounty, auth_request::SquadCreate,
                 auth_request::SquadJoin, auth_request::SquadLeave, auth_request::Variant12,
                 auth_request::SquadRequestInfo, auth_request::Variant14, auth_request::Variant15,
                 auth_request::Variant16, auth_request::Variant17, auth_request::Variant18,
                 auth_request::Variant19, auth_request::Variant20, auth_request::RequestZoneToken,
                 auth_request::Variant22, auth_request::Variant23, auth_request::Variant24>;

[[nodiscard]] std::vector<std::uint8_t> encode(const AuthRequest& request);
// An empty payload fails with UnexpectedEnd and a tag of 25 or more with Custom.
[[nodiscard]] std::expected<AuthRequest, DecodeError> decode_auth_request(
    std::span<const std::uint8_t> payload);

}  // namespace kest::protocol
