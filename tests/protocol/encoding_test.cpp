#include "protocol/encoding/encoding.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "protocol/records.h"
#include "wire_test_support.h"

namespace kest::protocol {
namespace {

template <class T>
struct VarintCase {
  Bytes bytes;
  std::optional<T> value;  // absent: the bytes fail with `error`
  DecodeError error = DecodeError::UnexpectedEnd;
  bool shortest = true;  // the writer produces exactly these bytes
};

// Bytes after a varint whose high bits are all set, so that a reader that
// looks past the varint's last byte would take them for more of it.
const Bytes kBytesAfter(9, 0xff);

// The same case with eight or more bytes at hand, which the reader takes one
// word at a time: the varint alone is read, or fails the same way.
template <class T>
void check_varint_with_bytes_after(const VarintCase<T>& c) {
  const Bytes input = cat({c.bytes, kBytesAfter});
  Reader reader(input);
  T value{};
  reader.read(value);
  if (!c.value) {
    EXPECT_EQ(reader.error(), c.error);
    return;
  }
  ASSERT_TRUE(reader.ok()) << *reader.error();
  EXPECT_EQ(value, *c.value);
  EXPECT_EQ(reader.remaining(), kBytesAfter.size());
}

// Each case at the end of the input and, unless it is cut off there, with
// bytes after it.
template <class T>
void check_varints(const std::vector<VarintCase<T>>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(hex(c.bytes));
    if (!c.value) {
      expect_decode_error<T>(c.bytes, c.error);
    } else if (c.shortest) {
      expect_golden<T>(*c.value, c.bytes);
    } else {
      const auto decoded = decode_value<T>(c.bytes);
      ASSERT_TRUE(decoded.has_value());
      EXPECT_EQ(*decoded, *c.value);
    }
    if (c.value || c.error != DecodeError::UnexpectedEnd) {
      SCOPED_TRACE("with bytes after it");
      check_varint_with_bytes_after(c);
    }
  }
}

TEST(VarintTest, U64LimitsAndForms) {
  const auto bad = DecodeError::BadVarint;
  const auto end = DecodeError::UnexpectedEnd;
  check_varints<std::uint64_t>({
      {{0x00}, 0},
      {{0x7f}, 127},
      {{0x80, 0x01}, 128},
      {{0xff, 0x7f}, 16383},
      {{0x80, 0x80, 0x01}, 16384},
      {{0xff, 0xff, 0x7f}, 2097151},
      {{0x80, 0x80, 0x80, 0x01}, 2097152},
      {{0x80, 0x80, 0x80, 0x80, 0x01}, 268435456},
      {{0xff, 0xff, 0xff, 0xff, 0xff, 0x7f}, (std::uint64_t{1} << 42) - 1},
      {{0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01}, std::uint64_t{1} << 42},
      {{0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x7f}, (std::uint64_t{1} << 56) - 1},
      {{0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01}, std::uint64_t{1} << 56},
      {{0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01}, std::uint64_t{1} << 63},
      {{0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01}, std::numeric_limits<std::uint64_t>::max()},
      {{0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x02}, {}, bad},
      {{0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x81}, {}, bad},
      {{0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01}, {}, bad},
      {{0x80, 0x00}, 0, {}, false},
      {{0xff, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x00}, 127, {}, false},
      {{}, {}, end},
      {{0x80}, {}, end},
      {{0xff, 0xff, 0xff}, {}, end},
  });
}

TEST(VarintTest, U32LimitsAndForms) {
  const auto bad = DecodeError::BadVarint;
  check_varints<std::uint32_t>({
      {{0x00}, 0},
      {{0xac, 0x02}, 300},
      {{0xff, 0xff, 0xff, 0xff, 0x0f}, std::numeric_limits<std::uint32_t>::max()},
      {{0xff, 0xff, 0xff, 0xff, 0x10}, {}, bad},
      {{0x80, 0x80, 0x80, 0x80, 0x8f}, {}, bad},
      {{0x80, 0x80, 0x80, 0x80, 0x00}, 0, {}, false},
      {{0x80, 0x80, 0x80, 0x80}, {}, DecodeError::UnexpectedEnd},
  });
}

TEST(VarintTest, U16LimitsAndForms) {
  const auto bad = DecodeError::BadVarint;
  check_varints<std::uint16_t>({
      {{0x7f}, 127},
      {{0xff, 0xff, 0x03}, 65535},
      {{0xff, 0xff, 0x04}, {}, bad},
      {{0x80, 0x80, 0x80}, {}, bad},
      {{0x80, 0x80, 0x00}, 0, {}, false},
      {{0xff, 0xff}, {}, DecodeError::UnexpectedEnd},
  });
}

TEST(ZigzagTest, SignedExtremes) {
  check_varints<std::int32_t>({
      {{0x00}, 0},
      {{0x01}, -1},
      {{0x02}, 1},
      {{0x03}, -2},
      {{0x04}, 2},
      {{0xff, 0xff, 0xff, 0xff, 0x0f}, std::numeric_limits<std::int32_t>::min()},
      {{0xfe, 0xff, 0xff, 0xff, 0x0f}, std::numeric_limits<std::int32_t>::max()},
      {{0xff, 0xff, 0xff, 0xff, 0x1f}, {}, DecodeError::BadVarint},
  });
  check_varints<std::int64_t>({
      {{0x01}, -1},
      {{0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01}, std::numeric_limits<std::int64_t>::min()},
      {{0xfe, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01}, std::numeric_limits<std::int64_t>::max()},
  });
}

TEST(ByteTest, OneByteIntegersTravelRaw) {
  expect_golden<std::uint8_t>(0xff, {0xff});
  expect_golden<std::int8_t>(-1, {0xff});
  expect_golden<std::int8_t>(-128, {0x80});
  expect_decode_error<std::uint8_t>({}, DecodeError::UnexpectedEnd);
}

TEST(F32Test, BitPatternsPassUnchanged) {
  struct Case {
    std::uint32_t bits;
    Bytes bytes;
  };
  const std::vector<Case> cases = {
      {0x3f800000, {0x00, 0x00, 0x80, 0x3f}},  // 1.0
      {0x80000000, {0x00, 0x00, 0x00, 0x80}},  // -0.0
      {0x7f800000, {0x00, 0x00, 0x80, 0x7f}},  // +inf
      {0xff800000, {0x00, 0x00, 0x80, 0xff}},  // -inf
      {0x7fc00001, {0x01, 0x00, 0xc0, 0x7f}},  // quiet NaN with payload
      {0x7f800001, {0x01, 0x00, 0x80, 0x7f}},  // signalling NaN
      {0x00000001, {0x01, 0x00, 0x00, 0x00}},  // smallest subnormal
  };
  for (const auto& c : cases) {
    const float value = std::bit_cast<float>(c.bits);
    EXPECT_EQ(hex(encode_value(value)), hex(c.bytes));
    const auto decoded = decode_value<float>(c.bytes);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(std::bit_cast<std::uint32_t>(*decoded), c.bits) << hex(c.bytes);
  }
  expect_decode_error<float>({0x00, 0x00, 0x80}, DecodeError::UnexpectedEnd);
}

TEST(BoolTest, OnlyZeroAndOne) {
  expect_golden(false, {0x00});
  expect_golden(true, {0x01});
  for (std::uint8_t b : {0x02, 0x80, 0xff}) expect_decode_error<bool>({b}, DecodeError::BadBool);
  expect_decode_error<bool>({}, DecodeError::UnexpectedEnd);
}

TEST(OptionTest, TagsOtherThanZeroAndOneFail) {
  using Opt = std::optional<std::uint32_t>;
  expect_golden<Opt>(std::nullopt, {0x00});
  expect_golden<Opt>(300u, {0x01, 0xac, 0x02});
  expect_decode_error<Opt>({0x02}, DecodeError::BadOption);
  expect_decode_error<Opt>({0xff, 0x00}, DecodeError::BadOption);
  expect_decode_error<Opt>({0x01}, DecodeError::UnexpectedEnd);
  expect_decode_error<Opt>({}, DecodeError::UnexpectedEnd);
}

TEST(StringTest, LengthThenUtf8) {
  expect_golden<std::string>("", {0x00});
  expect_golden<std::string>("abc", {0x03, 'a', 'b', 'c'});
  expect_golden<std::string>("\xc3\xa9", {0x02, 0xc3, 0xa9});
  expect_golden<std::string>("\xe2\x82\xac", {0x03, 0xe2, 0x82, 0xac});
  expect_golden<std::string>("\xf0\x9f\x98\x80", {0x04, 0xf0, 0x9f, 0x98, 0x80});
  expect_golden<std::string>("\xf4\x8f\xbf\xbf", {0x04, 0xf4, 0x8f, 0xbf, 0xbf});
  expect_decode_error<std::string>({0x05, 'a', 'b', 'c'}, DecodeError::UnexpectedEnd);
  expect_decode_error<std::string>({0x80}, DecodeError::UnexpectedEnd);
}

TEST(StringTest, InvalidUtf8IsRejected) {
  const std::vector<Bytes> invalid = {
      {0x01, 0x80},                    // lone continuation byte
      {0x01, 0xff},                    // never a UTF-8 byte
      {0x02, 0xc0, 0x80},              // overlong NUL
      {0x02, 0xc1, 0xbf},              // overlong two-byte form
      {0x03, 0xe0, 0x80, 0x80},        // overlong three-byte form
      {0x03, 0xed, 0xa0, 0x80},        // surrogate U+D800
      {0x04, 0xf0, 0x80, 0x80, 0x80},  // overlong four-byte form
      {0x04, 0xf4, 0x90, 0x80, 0x80},  // above U+10FFFF
      {0x04, 0xf5, 0x80, 0x80, 0x80},  // lead byte beyond the range
      {0x02, 0xe2, 0x82},              // sequence cut by the string's end
      {0x03, 'a', 0xc3, 'b'},          // continuation missing
  };
  for (const Bytes& bytes : invalid) expect_decode_error<std::string>(bytes, DecodeError::BadUtf8);
}

// A string read over one that holds text already (a state decoded again)
// ends up as the text read, whatever the old text's length and room, and
// bad text is refused even where it would fit without a word of change.
TEST(StringTest, ReadOverHeldTextGivesExactlyTheTextRead) {
  const std::string long_held(40, 'q');
  const struct {
    const char* label;
    std::string held;
    Bytes text;  // without its length
    std::optional<DecodeError> error;
  } cases[] = {
      {"same length", "laser", {'r', 'o', 'c', 'k', 't'}, {}},
      {"shorter", "double_laser", {'m', 'i', 'n', 'e'}, {}},
      {"longer within the room", "ab", {'h', 'u', 'm', 'a', 'n', '_', 's', 'c', 'o', 'u', 't'}, {}},
      {"sixteen bytes", "0123456789abcdef", Bytes(16, 'z'), {}},
      {"seventeen bytes over room", "x", Bytes(17, 'y'), {}},
      {"past the held room", long_held, Bytes(45, 'w'), {}},
      {"empty over text", "abc", {}, {}},
      {"one byte", "", {'k'}, {}},
      {"non-ASCII of the same length", "ab", {0xc3, 0xa9}, {}},
      {"invalid of the same length", "abc", {0xff, 0xfe, 0xfd}, DecodeError::BadUtf8},
      {"invalid in the last word",
       "0123456789",
       {'0', '1', '2', '3', '4', '5', '6', '7', '8', 0x80},
       DecodeError::BadUtf8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const Bytes payload = cat({{static_cast<std::uint8_t>(c.text.size())}, c.text});
    // At the very end of the input, and with bytes after it.
    for (const Bytes& input : {payload, cat({payload, Bytes(9, 0xff)})}) {
      std::string value = c.held;
      Reader reader(input);
      reader.read(value);
      if (c.error) {
        EXPECT_EQ(reader.error(), c.error);
        continue;
      }
      ASSERT_TRUE(reader.ok()) << *reader.error();
      EXPECT_EQ(value, std::string(c.text.begin(), c.text.end()));
      EXPECT_EQ(reader.remaining(), input.size() - payload.size());
    }
  }
}

TEST(ContainerTest, SequencesBytesArraysAndMaps) {
  expect_golden<std::vector<std::uint32_t>>({}, {0x00});
  expect_golden<std::vector<std::uint32_t>>({1, 300}, {0x02, 0x01, 0xac, 0x02});
  expect_golden<std::vector<std::uint8_t>>({0x00, 0xff}, {0x02, 0x00, 0xff});
  expect_golden<std::array<std::uint16_t, 3>>({1, 2, 300}, {0x01, 0x02, 0xac, 0x02});
  expect_golden<std::map<std::uint8_t, std::string>>({{1, "a"}, {2, ""}}, {0x02, 0x01, 0x01, 'a', 0x02, 0x00});
  expect_decode_error<std::vector<std::uint32_t>>({0x03, 0x01, 0x02}, DecodeError::UnexpectedEnd);
  expect_decode_error<std::vector<std::uint8_t>>({0x03, 0x01, 0x02}, DecodeError::UnexpectedEnd);
  // A count far beyond the input ends with the elements that are there.
  expect_decode_error<std::vector<std::uint32_t>>({0xc0, 0x84, 0x3d, 0x01, 0x02}, DecodeError::UnexpectedEnd);
  // The first failing element decides the kind, even with a lying count.
  expect_decode_error<std::vector<std::string>>({0xff, 0x01, 0x01, 'a', 0x01, 0x80}, DecodeError::BadUtf8);
  expect_decode_error<std::vector<std::optional<std::uint8_t>>>({0xff, 0x01, 0x00, 0x07}, DecodeError::BadOption);
}

TEST(ContainerTest, MapKeepsTheLastValueOfADuplicateKey) {
  const Bytes bytes = {0x03, 0x01, 0x0a, 0x02, 0x0b, 0x01, 0x0c};
  const auto ordered = decode_value<std::map<std::uint8_t, std::uint8_t>>(bytes);
  ASSERT_TRUE(ordered.has_value());
  EXPECT_EQ(*ordered, (std::map<std::uint8_t, std::uint8_t>{{1, 0x0c}, {2, 0x0b}}));
  const auto hashed = decode_value<std::unordered_map<std::uint8_t, std::uint8_t>>(bytes);
  ASSERT_TRUE(hashed.has_value());
  EXPECT_EQ(*hashed, (std::unordered_map<std::uint8_t, std::uint8_t>{{1, 0x0c}, {2, 0x0b}}));
}

// A map that holds entries is read over in place: whatever it held, it ends
// up with exactly the entries read, the last value of a repeated key, as a
// decode into a new map gives.
template <class Map>
void check_maps_read_over_held_entries() {
  using Entries = std::vector<std::pair<std::uint64_t, std::string>>;
  // Entries as the bytes list them: in any order, with repeats.
  const auto bytes_of = [](const Entries& entries) {
    Bytes bytes = encode_value(std::uint64_t{entries.size()});
    for (const auto& [key, text] : entries) bytes = cat({bytes, encode_value(key), encode_value(text)});
    return bytes;
  };
  const Map held = {{1, "one"}, {2, std::string(30, 't')}, {3, "three"}, {900, "far"}};
  const struct {
    const char* label;
    Entries entries;
  } cases[] = {
      {"the same keys", {{1, "uno"}, {2, "dos"}, {3, "tres"}, {900, "lejos"}}},
      {"fewer keys", {{2, "dos"}, {900, std::string(20, 'l')}}},
      {"new keys among held ones", {{0, "cero"}, {1, "uno"}, {2, "dos"}, {3, "tres"}, {900, "x"}, {1000, "mil"}}},
      {"new keys only", {{5, "cinco"}, {6, "seis"}}},
      {"no keys", {}},
      {"keys out of order", {{900, "lejos"}, {3, "tres"}, {1, "uno"}, {2, "dos"}}},
      {"a repeated key in place of a held one", {{1, "uno"}, {2, "dos"}, {2, "zwei"}, {3, "tres"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const Bytes bytes = bytes_of(c.entries);
    const auto fresh = decode_value<Map>(bytes);
    ASSERT_TRUE(fresh.has_value());
    Map value = held;
    ASSERT_TRUE(decode_value_into(bytes, value).has_value());
    EXPECT_EQ(value, *fresh);
  }
}

TEST(ContainerTest, MapsReadOverHeldEntriesHoldExactlyTheEntriesRead) {
  check_maps_read_over_held_entries<std::unordered_map<std::uint64_t, std::string>>();
  check_maps_read_over_held_entries<std::map<std::uint64_t, std::string>>();
}

TEST(EnumTest, IndexMustBeBelowTheVariantCount) {
  expect_golden(ErrorReason::TooManyUsers, {0x00});
  expect_golden(ErrorReason::NotEnoughCargo, {0x0b});
  expect_decode_error<ErrorReason>({0x0c}, DecodeError::Custom);
  // The index is a full u32 varint: an over-long in-range form is accepted...
  const auto overlong = decode_value<ErrorReason>(Bytes{0x85, 0x00});
  ASSERT_TRUE(overlong.has_value());
  EXPECT_EQ(*overlong, ErrorReason::InsufficientFunds);
  // ...and an over-wide one is a varint error, not an index error.
  expect_decode_error<ErrorReason>({0x80, 0x80, 0x80, 0x80, 0x10}, DecodeError::BadVarint);
  using Tagged = std::variant<std::monostate, std::uint8_t>;
  expect_golden<Tagged>(std::uint8_t{9}, {0x01, 0x09});
  expect_golden<Tagged>(std::monostate{}, {0x00});
  expect_decode_error<Tagged>({0x02, 0x09}, DecodeError::Custom);
}

TEST(DecodeTest, TrailingBytesAreIgnoredAndEmptyInputEnds) {
  const auto decoded = decode_value<std::uint32_t>(Bytes{0xac, 0x02, 0xde, 0xad});
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(*decoded, 300u);
  expect_decode_error<std::uint32_t>({}, DecodeError::UnexpectedEnd);
}

TEST(DecodeTest, ReaderStopsAtTheFirstFailure) {
  const Bytes bytes = {0x02, 0x03};  // a bad bool, then a bad option tag
  Reader reader(bytes);
  bool flag = false;
  std::optional<std::uint8_t> option;
  reader(flag, option);
  ASSERT_FALSE(reader.ok());
  EXPECT_EQ(reader.error(), DecodeError::BadBool);
  EXPECT_EQ(reader.remaining(), 1u);
}

TEST(DecodeErrorTest, TextsOfEveryKind) {
  EXPECT_EQ(decode_error_text(DecodeError::UnexpectedEnd), "Hit the end of buffer, expected more data");
  EXPECT_EQ(decode_error_text(DecodeError::BadBool), "Found a bool that wasn't 0 or 1");
  EXPECT_EQ(decode_error_text(DecodeError::BadUtf8), "Tried to parse invalid utf-8");
  EXPECT_EQ(decode_error_text(DecodeError::BadOption), "Found an Option discriminant that wasn't 0 or 1");
  EXPECT_NE(decode_error_text(DecodeError::BadVarint).find("varint"), std::string_view::npos);
  EXPECT_NE(decode_error_text(DecodeError::Custom).find("eserializ"), std::string_view::npos);
}

}  // namespace
}  // namespace kest::protocol
