/*
 * Fixes the bit layouts and conversions of the id types. pack_entity_id puts the owner kind in
 * bits 0-1, the owner id in bits 2-19 and the base's own number in bits 20-51. CombatId builds on
 * that form: a station's id is a packed entity id, and from_packed expects two more type bits
 * below it. Expected values are written as plain numbers, so a changed layout fails even if
 * packing and unpacking still agree.
 */
#include "core/state/ids.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace kest::core {
namespace {

struct PackCase {
  BaseId id;
  PackedEntityId packed;
};

TEST(PackedEntityId, PacksTheKnownValues) {
  // Player{7} with 3 gives (3 << 20) + (7 << 2) + 1 = 3145757. Owner id 262145 is 2^18 + 1, so its
  // low 18 bits leave 1 and the result is 3145728 + 4 + 1 = 3145733.
  const PackCase cases[] = {
      {{BaseOwner::Player{7}, 3}, 3145757},
      {{BaseOwner::None{}, 5}, 5242880},
      {{BaseOwner::Zone{200}, 1}, 1049379},
      {{BaseOwner::Player{262145}, 3}, 3145733},  // owner id bit 18 is dropped
      {{BaseOwner::Squad{0x3FFFF}, 0xFFFFFFFFu}, 0x000FFFFFFFFFFFFEull},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pack_entity_id(c.id), c.packed) << c.packed;
  }
}

TEST(PackedEntityId, LayoutPutsEachPartInItsBits) {
  const PackedEntityId packed = pack_entity_id({BaseOwner::Zone{0x3FFFF}, 0xFFFFFFFFu});
  EXPECT_EQ(packed & 3, 3u);
  EXPECT_EQ((packed >> 2) & 0x3FFFF, 0x3FFFFu);
  EXPECT_EQ(packed >> 20, 0xFFFFFFFFu);
  // 32 + 18 + 2 bits are in use, so even the largest parts stay below 2^52.
  EXPECT_LT(packed, 1ull << 52);
}

TEST(PackedEntityId, RoundTripsWhatFitsAndIgnoresHighBits) {
  const BaseId ids[] = {{BaseOwner::None{}, 9},
                        {BaseOwner::Player{1}, 0},
                        {BaseOwner::Squad{12345}, 77},
                        {BaseOwner::Zone{0x3FFFF}, 0xFFFFFFFFu}};
  for (const auto& id : ids) {
    EXPECT_EQ(unpack_entity_id(pack_entity_id(id)), id);
    // Setting the twelve unused top bits must not change the id that comes back.
    EXPECT_EQ(unpack_entity_id(pack_entity_id(id) | (0xFFFull << 52)), id);
  }
  // A stored owner id of a none owner does not reach the packed form.
  EXPECT_EQ(unpack_entity_id(pack_entity_id({BaseOwner::None{}, 5})), (BaseId{{}, 5}));
}

TEST(FireId, EqualityComparesKindIdAndSeq) {
  const FireId a{BaseOwner::Player{1}, 4};
  EXPECT_EQ(a, (FireId{BaseOwner::Player{1}, 4}));
  EXPECT_NE(a, (FireId{BaseOwner::Player{2}, 4}));
  EXPECT_NE(a, (FireId{BaseOwner::Squad{1}, 4}));
  EXPECT_NE(a, (FireId{BaseOwner::Player{1}, 5}));
  EXPECT_EQ((FireId{BaseOwner::None{}, 4}), (FireId{BaseOwner::None{}, 4}));
}

struct CombatCase {
  std::uint64_t type;
  std::uint64_t id;
  CombatId expected;
};

TEST(CombatId, FromTypeAndId) {
  // The type is matched whole, not masked: the low two bits of the all-ones type are 3, yet it
  // gives None and not Ai. For type 2 the id is unpacked as an entity id.
  const CombatCase cases[] = {
      {0, 5, CombatId::None{}},
      {1, 5, CombatId::Player{5}},
      {2, 3145757, CombatId::Station{{BaseOwner::Player{7}, 3}}},
      {3, 0xFFFFFFFFFFFFFFFFull, CombatId::Ai{0xFFFFFFFFFFFFFFFFull}},
      {4, 5, CombatId::None{}},
      {0xFFFFFFFFFFFFFFFFull, 5, CombatId::None{}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CombatId::from_type_and_id(c.type, c.id), c.expected) << c.type;
  }
}

TEST(CombatId, FromPackedTakesTheTypeFromTheLowBits) {
  EXPECT_EQ(CombatId::from_packed(0), CombatId{});
  EXPECT_EQ(CombatId::from_packed((42ull << 2) | 1), CombatId::Player{42});
  EXPECT_EQ(CombatId::from_packed((42ull << 2) | 3), CombatId::Ai{42});
  EXPECT_EQ(CombatId::from_packed((3145757ull << 2) | 2), (CombatId::Station{{BaseOwner::Player{7}, 3}}));
  // Type 0 discards the id above it, so 42 is lost and the result equals a default CombatId.
  EXPECT_EQ(CombatId::from_packed((42ull << 2) | 0), CombatId{});
}

TEST(CombatId, PackedIdCarriesNoTypeBits) {
  EXPECT_EQ(CombatId{}.packed_id(), 0u);
  EXPECT_EQ(CombatId(CombatId::Player{42}).packed_id(), 42u);
  EXPECT_EQ(CombatId(CombatId::Ai{0xFFFFFFFFFFFFFFFFull}).packed_id(), 0xFFFFFFFFFFFFFFFFull);
  EXPECT_EQ(CombatId(CombatId::Station{{BaseOwner::Zone{200}, 1}}).packed_id(), 1049379u);
  EXPECT_EQ(CombatId(CombatId::Station{{BaseOwner::None{}, 5}}).packed_id(), 5242880u);
  // A station survives the type-and-id form that scripts use.
  const CombatId station = CombatId::Station{{BaseOwner::Squad{9}, 12}};
  // packed_id alone cannot say which alternative it came from, so type_code has to travel with it.
  EXPECT_EQ(CombatId::from_type_and_id(station.type_code(), station.packed_id()), station);
}

TEST(BaseOwner, KindAndIdFollowTheVariant) {
  EXPECT_EQ(BaseOwner{}.kind(), 0);
  EXPECT_EQ(BaseOwner{}.id(), 0u);
  EXPECT_EQ(BaseOwner(BaseOwner::Zone{7}).kind(), 3);
  EXPECT_EQ(BaseOwner(BaseOwner::Zone{7}).id(), 7u);
  // Kind codes match the low two bits of the packed form; a code past 3 falls back to no owner.
  EXPECT_EQ(BaseOwner::from_kind_and_id(2, 9), BaseOwner::Squad{9});
  EXPECT_EQ(BaseOwner::from_kind_and_id(4, 9), BaseOwner{});
}

}  // namespace
}  // namespace kest::core
