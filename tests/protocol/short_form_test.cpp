// Fields in a row and sequence elements are read from a local cursor while
// they are in their short forms (numbers, flags, short ASCII strings,
// options of those). Every other form, and the end of the input, falls back
// to the read of one value, so a run gives exactly what reading its fields
// one by one gives: the same values, over any value held before, and the
// same failure.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "protocol/records.h"
#include "wire_test_support.h"

namespace kest::protocol {
namespace {

// Every kind of field with a short form, and a string in the middle.
using FieldRun = std::tuple<std::uint32_t, std::string, bool, ErrorReason, std::optional<std::string>, float,
                            std::int64_t, std::uint8_t, std::optional<std::uint32_t>, std::uint16_t, std::string>;

// More than the bytes of every short form of a run.
const Bytes kBytesAfter(128, 0xff);

// Decodes the bytes as T, at the very end of the input and with bytes after
// it, both fresh and over `held`; each read gives `expected` and stops at
// its end.
template <class T>
void expect_read_everywhere(const Bytes& bytes, const T& expected, const T& held) {
  for (const Bytes& input : {bytes, cat({bytes, kBytesAfter})}) {
    SCOPED_TRACE(input.size() == bytes.size() ? "at the end of the input" : "with bytes after it");
    for (const T& start : {T{}, held}) {
      T value = start;
      Reader reader(input);
      reader.read(value);
      ASSERT_TRUE(reader.ok()) << *reader.error();
      EXPECT_TRUE(value == expected);
      EXPECT_EQ(reader.remaining(), input.size() - bytes.size());
    }
  }
}

TEST(ShortFormTest, ARunOfFieldsReadsEveryFormAsItsFieldsAlone) {
  const std::string fifteen(15, 'f');
  const std::string sixteen(16, 's');
  const std::string long_text(40, 'l');
  const FieldRun held{77, "held text", true, ErrorReason::NotEnoughCargo, "held", 2.5f, -9, 3, 12, 600, long_text};
  const struct {
    const char* label;
    FieldRun value;
  } cases[] = {
      {"all short", {1, "laser", false, ErrorReason::TooManyUsers, std::nullopt, 1.0f, 5, 7, std::nullopt, 2, "x"}},
      {"empty strings and present options", {0, "", true, ErrorReason::NotEnoughCargo, "", 0.0f, 0, 0, 0u, 0, ""}},
      {"fifteen bytes", {127, fifteen, false, ErrorReason::TooManyUsers, fifteen, -1.0f, -1, 255, 127u, 127, fifteen}},
      {"sixteen bytes", {128, sixteen, true, ErrorReason::TooManyUsers, sixteen, 3.0f, 64, 1, 128u, 128, sixteen}},
      {"long and non-ASCII strings",
       {300, long_text, false, ErrorReason::TooManyUsers, "\xc3\xa9t\xc3\xa9", 4.0f, 1, 2, 3u, 4, "caf\xc3\xa9"}},
      {"widest short varints",
       {(1u << 28) - 1, "a", true, ErrorReason::TooManyUsers, "b", 5.0f, std::numeric_limits<std::int64_t>::max() >> 8,
        9, (1u << 28) - 1, (1u << 14) - 1, "c"}},
      {"varints past the short forms",
       {std::numeric_limits<std::uint32_t>::max(), "a", false, ErrorReason::TooManyUsers, std::nullopt, 6.0f,
        std::numeric_limits<std::int64_t>::min(), 10, std::numeric_limits<std::uint32_t>::max(),
        std::numeric_limits<std::uint16_t>::max(), "d"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    expect_read_everywhere(encode_value(c.value), c.value, held);
  }
}

TEST(ShortFormTest, SequencesOfShortFormsReadEveryFormOverAnyHeldElements) {
  const std::vector<std::string> texts = {
      "", "laser", std::string(15, 'f'), std::string(16, 's'), "\xc3\xa9", std::string(40, 'l'), "z"};
  const std::vector<std::string> fewer = {"held", std::string(30, 'h')};
  const std::vector<std::string> more(12, "held text");
  for (const auto* held : {&fewer, &more}) expect_read_everywhere(encode_value(texts), texts, *held);

  const std::vector<std::optional<std::uint32_t>> options = {std::nullopt, 5u, 1u << 28, std::nullopt, 0u};
  expect_read_everywhere(encode_value(options), options, {7u, std::nullopt, 8u});
}

// A field in a bad form inside a run, with the bytes of every short form at
// hand, fails as that field alone fails.
TEST(ShortFormTest, ABadFieldInARunFailsAsItFailsAlone) {
  const FieldRun run{1, "a", false, ErrorReason::TooManyUsers, std::nullopt, 1.0f, 2, 3, std::nullopt, 4, "b"};
  const Bytes good = encode_value(run);
  // The first field's bytes, the bad field at offset 3 (the bool), 4 (the
  // index) or 5 (the option tag), and the rest.
  const struct {
    const char* label;
    std::size_t offset;
    Bytes bad;
    DecodeError error;
  } cases[] = {
      {"bool of 2", 3, {0x02}, DecodeError::BadBool},
      {"variant index past the count", 4, {0x0c}, DecodeError::Custom},
      {"option tag of 2", 5, {0x02}, DecodeError::BadOption},
      {"over-wide varint", 0, {0x80, 0x80, 0x80, 0x80, 0x10}, DecodeError::BadVarint},
      {"invalid text", 1, {0x02, 0xc3, 'a'}, DecodeError::BadUtf8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Replaces the field that starts at `offset` (one byte long in the good
    // bytes, or the two bytes of "a") with the bad bytes.
    const std::size_t good_length = c.offset == 1 ? 2 : 1;
    Bytes bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(c.offset));
    bytes.insert(bytes.end(), c.bad.begin(), c.bad.end());
    bytes.insert(bytes.end(), good.begin() + static_cast<std::ptrdiff_t>(c.offset + good_length), good.end());
    expect_decode_error<FieldRun>(cat({bytes, kBytesAfter}), c.error);
  }
}

}  // namespace
}  // namespace kest::protocol
