// Every record's field list names each of its members exactly once (wire
// records in declaration order; state records in the wire order, whatever
// order the tick lays their members out in): a round trip cannot show a
// member left out, because the same list fills, writes and reads the value.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "protocol/account_response.h"
#include "protocol/auth_request.h"
#include "protocol/client_msg.h"
#include "protocol/records.h"
#include "protocol/server_msg.h"
#include "protocol/state_fields.h"
#include "type_name.h"

namespace kest::protocol {

// Drives a field list and notes where each field lies in the record. It lives
// in this namespace so that the field lists are found for it as for the
// reader and the writer.
class FieldListRecorder {
 public:
  struct Field {
    std::size_t offset;
    std::size_t size;
    std::size_t align;
  };

  explicit FieldListRecorder(const void* record) : record_(static_cast<const char*>(record)) {}

  template <class... T>
  void operator()(T&... values) {
    (note(values), ...);
  }

  [[nodiscard]] const std::vector<Field>& fields_seen() const { return fields_; }

 private:
  template <class T>
  void note(T& value) {
    const auto* at = reinterpret_cast<const char*>(&value);
    fields_.push_back({static_cast<std::size_t>(at - record_), sizeof(T), alignof(T)});
  }

  const char* record_;
  std::vector<Field> fields_;
};

namespace {

// Converts to any member type; only ever named in unevaluated brace lists.
struct AnyMember {
  template <class T>
  operator T() const;
};

template <class T, std::size_t... I>
constexpr bool takes_initialisers(std::index_sequence<I...>) {
  return requires { T{(static_cast<void>(I), AnyMember{})...}; };
}

// The number of members of an aggregate: the most initialisers its braces take.
template <class T, std::size_t N = 0>
constexpr std::size_t aggregate_member_count() {
  if constexpr (!takes_initialisers<T>(std::make_index_sequence<N + 1>{})) {
    return N;
  } else {
    return aggregate_member_count<T, N + 1>();
  }
}

template <class T>
std::vector<FieldListRecorder::Field> listed_fields(T& value) {
  FieldListRecorder recorder(&value);
  if constexpr (!std::is_empty_v<T>) fields(recorder, value);
  return recorder.fields_seen();
}

// Whether a field list must follow the declaration order or may name the
// members in any order (then they are checked sorted by place).
enum class ListOrder { Declaration, Any };

// The listed fields lie inside the record, one after another without
// overlap, and leave no room between them or at the end that a member could
// take: each gap is shorter than the alignment that forces it.
template <class T>
void expect_fields_tile_the_record(std::vector<FieldListRecorder::Field> listed, ListOrder order) {
  if (order == ListOrder::Any) {
    std::sort(listed.begin(), listed.end(), [](const auto& a, const auto& b) { return a.offset < b.offset; });
  }
  std::size_t end = 0;
  for (std::size_t i = 0; i < listed.size(); ++i) {
    const auto& field = listed[i];
    ASSERT_GE(field.offset, end) << "field " << i << " overlaps or comes out of order";
    EXPECT_LT(field.offset - end, field.align) << "room for a member before field " << i;
    end = field.offset + field.size;
  }
  ASSERT_LE(end, sizeof(T));
  if constexpr (!std::is_empty_v<T>) {
    EXPECT_LT(sizeof(T) - end, alignof(T)) << "room for a member after the last field";
  }
}

template <class T>
void check_record(ListOrder order) {
  SCOPED_TRACE(full_type_name<T>());
  T value{};
  const auto listed = listed_fields(value);
  if constexpr (std::is_aggregate_v<T>) {
    EXPECT_EQ(listed.size(), aggregate_member_count<T>());
  }
  expect_fields_tile_the_record<T>(listed, order);
}

template <class... T>
struct Records {};

// A tagged union stands for its alternatives.
template <class T>
void check_records_of(ListOrder order) {
  if constexpr (wire::VariantLike<T>) {
    using Tagged = wire::variant_base_t<T>;
    [order]<std::size_t... I>(std::index_sequence<I...>) {
      (check_record<std::variant_alternative_t<I, Tagged>>(order), ...);
    }
    (std::make_index_sequence<std::variant_size_v<Tagged>>{});
  } else {
    check_record<T>(order);
  }
}

template <class... T>
void check_all(Records<T...>, ListOrder order) {
  (check_records_of<T>(order), ...);
}

using WireRecords =
    Records<core::SlotData, core::ShipLoadout, core::BaseId, core::BaseOwner, core::CombatId, ChatChannel,
            PlayerAccount, ZoneEntry, ZoneObjectKind, ZoneObject, LeaderboardEntry, SquadMember, SquadTreaties,
            TradeListing, PlayerInfo, HitInfo, DronePose, ServerMsg, AccountResponse, ClientMsg, AuthRequest>;

using StateRecords =
    Records<core::PoseSample, core::PositionBuffer, core::GunSlot, core::MissileBank, core::SpecialSlot, core::AiState,
            core::ShipController, core::ShipInput, core::Ship, core::AggroEntry, core::Station, core::ProjectileKind,
            core::Projectile, core::Debris, core::PlayerEntry, core::GameState>;

TEST(FieldListTest, EveryWireRecordListsEachMemberOnceInDeclarationOrder) {
  check_all(WireRecords{}, ListOrder::Declaration);
}

TEST(FieldListTest, EveryStateRecordListsEachMemberOnce) { check_all(StateRecords{}, ListOrder::Any); }

// The counting itself, on records whose count is known.
struct ThreeMembers {
  std::uint8_t a;
  std::optional<std::string> b;
  core::AiState c;
};
static_assert(aggregate_member_count<ThreeMembers>() == 3);
static_assert(aggregate_member_count<server_msg::ActionAck>() == 0);
static_assert(aggregate_member_count<core::Ship>() == 56);
static_assert(aggregate_member_count<core::PlayerEntry>() == 17);

}  // namespace
}  // namespace kest::protocol
