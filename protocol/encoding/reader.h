#pragma once

// Reads values of the compact encoding through a bounds-checked cursor.
//
// The first failure is kept and every later read does nothing, so a field list
// can read all its fields unconditionally; the caller checks `ok()` once at the
// end. Strings and vectors are copied out of the input, and no count or length
// read from the input reserves more than the remaining bytes could hold.
//
// Every allocation a decode makes is first taken from its memory budget
// (`wire::decode_budget` of the input's size); the read that would pass the
// budget fails with `Custom` before it allocates.
//
// A value is read over what the target already holds: strings, vectors and
// map entries keep their capacity and are overwritten field by field, so a
// state decoded again and again allocates only where it grows. Every field
// is written by the read, so the result equals a decode into a new value.

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "protocol/encoding/decode_error.h"
#include "protocol/encoding/min_wire_size.h"
#include "protocol/encoding/utf8.h"
#include "protocol/encoding/wire_traits.h"

namespace kest::protocol {

namespace wire {

// Sixteen 0xFF bytes, then sixteen zero bytes: the sixteen bytes from
// `leading_ones + 16 - n` on keep the first n bytes of a word pair.
inline constexpr std::array<std::uint8_t, 32> leading_ones = {
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// The bytes the short form of a value may take, when it has one: a form
// read from a local cursor with no check beyond what tells it apart from
// the other forms of the value. Zero for values without one. The short
// forms: an f32; a one-byte integer; a bool; a one-byte variant index; a
// varint of at most eight bytes that cannot overflow its width; a string of
// at most fifteen ASCII bytes, read with the sixteen bytes after its length;
// an absent option, or a present one with the short form of its value.
template <class T>
consteval std::size_t short_form_bytes() {
  if constexpr (std::is_same_v<T, float>) {
    return sizeof(float);
  } else if constexpr (std::is_same_v<T, bool> || ByteInteger<T> || std::is_enum_v<T>) {
    return 1;
  } else if constexpr (VarintInteger<T>) {
    return sizeof(std::uint64_t);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return 1 + 2 * sizeof(std::uint64_t);
  } else if constexpr (is_optional<T>::value) {
    constexpr std::size_t inner = short_form_bytes<typename T::value_type>();
    return inner == 0 ? 0 : 1 + inner;
  } else {
    return 0;
  }
}

// How many of the fields of the tuple of references `Fields`, from the I-th
// on, have a short form in a row.
template <std::size_t I, class Fields>
consteval std::size_t short_form_run() {
  if constexpr (I < std::tuple_size_v<Fields>) {
    if constexpr (short_form_bytes<std::remove_reference_t<std::tuple_element_t<I, Fields>>>() >
                  0) {
      return 1 + short_form_run<I + 1, Fields>();
    }
  }
  return 0;
}

// Calls `f` with std::integral_constant<std::size_t, I> for the I that equals
// `index`, through a table built once, and returns what it returns.
template <std::size_t Count, class F>
decltype(auto) with_index(std::size_t index, F& f) {
  using Result = decltype(f(std::integral_constant<std::size_t, 0>{}));
  using Call = Result (*)(F&);
  static constexpr auto table = []<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<Call, Count>{
        [](F& g) -> Result { return g(std::integral_constant<std::size_t, I>{}); }...};
  }
  (std::make_index_sequence<Count>{});
  return table[index](f);
}

// The same through a chain of comparisons, so that each call of `f` is
// inlined where it is made: for the few alternatives of a tagged union, of
// which one is usually taken again and again. `index` is below `Count`.
template <std::size_t Count, class F, std::size_t I = 0>
[[gnu::always_inline]] inline decltype(auto) with_index_inlined(std::size_t index, F& f) {
  if constexpr (I + 1 < Count) {
    if (index != I) return with_index_inlined<Count, F, I + 1>(index, f);
  }
  return f(std::integral_constant<std::size_t, I>{});
}

}  // namespace wire

class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> input)
      : pos_(input.data()), end_(input.data() + input.size()), limit_(end_),
        budget_left_(wire::decode_budget(input.size())) {}

  // Reads each value in turn; a record's field list calls this with its
  // fields. Fields with a short form in a row (numbers, flags, short
  // strings) are read as one run behind one bounds check.
  template <class... T>
  void operator()(T&... values) {
    read_fields<0>(std::tie(values...));
  }

  // Inlined into every field list: most fields are a number or two.
  template <class T>
  [[gnu::always_inline]] void read(T& value);

  // A variant as a new value, built straight as the alternative its index
  // names. The caller checks `ok()`: the value read may be partial.
  template <class V>
  [[nodiscard]] std::expected<V, DecodeError> read_new_variant();

  [[nodiscard]] bool ok() const { return !error_.has_value(); }
  [[nodiscard]] std::optional<DecodeError> error() const { return error_; }
  // Records a failure; the first one recorded is the one reported. From then
  // on no byte is readable, so every later read fails at its bounds check.
  void fail(DecodeError error) {
    if (!error_) error_ = error;
    limit_ = pos_;
  }

  [[nodiscard]] std::size_t remaining() const { return static_cast<std::size_t>(end_ - pos_); }

  // Takes `bytes` from the memory budget before they are allocated; past the
  // budget the decode fails with `Custom` and nothing is taken.
  [[nodiscard]] bool charge(std::size_t bytes) {
    if (bytes > budget_left_) [[unlikely]] {
      fail(DecodeError::Custom);
      return false;
    }
    budget_left_ -= bytes;
    return ok();
  }
  [[nodiscard]] std::size_t budget_left() const { return budget_left_; }

  // The primitive reads. After a failure they return zero values.
  [[gnu::always_inline]] std::uint8_t read_byte() {
    if (pos_ == limit_) [[unlikely]] {
      fail(DecodeError::UnexpectedEnd);
      return 0;
    }
    return *pos_++;
  }

  // Unsigned LEB128 for a width of U: at most as many bytes as the width
  // needs, and the last of them may carry only the width's remaining bits.
  // Over-long forms within that limit are accepted.
  template <std::unsigned_integral U>
  [[gnu::always_inline]] U read_varint() {
    if (pos_ != limit_ && *pos_ < 0x80) [[likely]]
      return *pos_++;
    return read_multibyte_varint<U>();
  }

  [[gnu::always_inline]] bool read_bool() {
    const std::uint8_t byte = read_byte();
    if (byte > 1) [[unlikely]]
      fail(DecodeError::BadBool);
    return byte == 1;
  }

  [[gnu::always_inline]] float read_f32() { return std::bit_cast<float>(read_le<std::uint32_t>()); }

  // `count` f32 values in a row with one bounds check, into the first bytes
  // of a trivially copyable record whose leading members are those floats
  // (pose samples).
  [[gnu::always_inline]] void read_leading_f32s(void* record, std::size_t count) {
    const std::size_t bytes = count * sizeof(float);
    if (readable() < bytes) [[unlikely]] {
      fail(DecodeError::UnexpectedEnd);
      return;
    }
    copy_f32s(record, pos_, count);
    pos_ += bytes;
  }

  // Records of a fixed shape in a row: each leads with `Floats` f32 values
  // (as `read_leading_f32s` stores them) and ends with the 64-bit varint at
  // `last`, as `read` of each record would take them (pose samples). While a
  // record's widest fast form is at hand its fields are read from a local
  // cursor without the checks of each read; a varint of more than eight
  // bytes, and the records near the end of the input, go through `read`.
  template <std::size_t Floats, class Record>
  void read_float_varint_records(std::span<Record> records, std::uint64_t Record::*last) {
    static_assert(std::is_trivially_copyable_v<Record>);
    constexpr std::size_t float_bytes = Floats * sizeof(float);
    constexpr std::size_t widest = float_bytes + sizeof(std::uint64_t);
    std::size_t done = 0;
    if (ok()) {
      const std::uint8_t* at = pos_;
      const std::uint8_t* const stop = limit_;
      while (done < records.size() && static_cast<std::size_t>(stop - at) >= widest) {
        const std::uint64_t word = load_le_word(at + float_bytes);
        const std::uint64_t ends = ~word & 0x8080808080808080u;
        if (ends == 0) break;
        const std::size_t length = (static_cast<std::size_t>(std::countr_zero(ends)) + 1) / 8;
        copy_f32s(&records[done], at, Floats);
        records[done].*last = varint_value(word, length);
        at += float_bytes + length;
        ++done;
        // The records after it whose varints have the same length (the times
        // of one ring are close) lie at a fixed stride, so each one's place
        // is known before the one before it is looked at.
        const auto same_length_run = [&](auto same_length) -> std::size_t {
          constexpr std::size_t varint_bytes = same_length;
          if constexpr (varint_bytes == 0) {
            return 0;
          } else {
            constexpr std::size_t stride = float_bytes + varint_bytes;
            const std::size_t left = static_cast<std::size_t>(stop - at);
            if (left < widest) return 0;
            const std::size_t at_hand =
                std::min(records.size() - done, (left - widest) / stride + 1);
            const std::size_t read =
                read_run_of_length<varint_bytes, Floats>(records.subspan(done, at_hand), at, last);
            at += read * stride;
            return read;
          }
        };
        done += wire::with_index<sizeof(std::uint64_t) + 1>(length, same_length_run);
      }
      pos_ = at;
    }
    for (; done < records.size(); ++done) read(records[done]);
  }

  // Reads the records from `from` on while their varints take
  // `VarintBytes` bytes, `records.size()` at most, all of whose widest forms
  // lie in the input; returns how many it read.
  template <std::size_t VarintBytes, std::size_t Floats, class Record>
  [[gnu::always_inline]] static std::size_t read_run_of_length(std::span<Record> records,
                                                               const std::uint8_t* from,
                                                               std::uint64_t Record::*last) {
    constexpr std::size_t stride = Floats * sizeof(float) + VarintBytes;
    constexpr std::uint64_t high_bits = 0x8080808080808080u >> (8 * (8 - VarintBytes));
    constexpr std::uint64_t pattern = high_bits & ~(std::uint64_t{0x80} << (8 * (VarintBytes - 1)));
    std::size_t done = 0;
    for (; done < records.size(); ++done, from += stride) {
      const std::uint64_t word = load_le_word(from + Floats * sizeof(float));
      if ((word & high_bits) != pattern) break;
      copy_f32s(&records[done], from, Floats);
      records[done].*last = varint_value(word, VarintBytes);
    }
    return done;
  }

  // A variant index, which must be below the number of variants.
  [[gnu::always_inline]] std::uint32_t read_variant_index(std::size_t variant_count) {
    const auto index = read_varint<std::uint32_t>();
    if (ok() && index >= variant_count) [[unlikely]]
      fail(DecodeError::Custom);
    return ok() ? index : 0;
  }

  // How many elements of T to reserve for a container whose count says
  // `count`: nothing when the remaining bytes cannot hold that many
  // elements of T's minimum wire size, and never more than 1 MiB of T.
  template <class T>
  [[nodiscard]] std::size_t reservation_for(std::uint64_t count) const {
    const std::size_t min_size = std::max<std::size_t>(1, min_wire_size<T>());
    // count > remaining / min_size, without a division.
    std::uint64_t least_bytes = 0;
    if (__builtin_mul_overflow(count, min_size, &least_bytes) || least_bytes > remaining())
      return 0;
    const std::size_t cap = std::max<std::size_t>(1, wire::reservation_cap_bytes / sizeof(T));
    return static_cast<std::size_t>(std::min<std::uint64_t>(count, cap));
  }

 private:
  // The bytes a read may still take: none after a failure.
  [[nodiscard]] std::size_t readable() const { return static_cast<std::size_t>(limit_ - pos_); }

  // A varint of more than one byte. With eight bytes at hand it is read from
  // one word; only a 64-bit varint longer than eight bytes, or one near the
  // end of the input, takes the byte-by-byte loop.
  template <std::unsigned_integral U>
  [[gnu::always_inline]] U read_multibyte_varint() {
    constexpr std::size_t max_bytes = wire::varint_max_bytes(sizeof(U) * 8);
    constexpr std::uint8_t last_max = wire::varint_last_byte_max(sizeof(U) * 8);
    if (readable() < sizeof(std::uint64_t)) return read_varint_bytes<U>();
    const std::uint64_t word = load_le_word(pos_);
    // The high bit of each byte that ends the varint.
    const std::uint64_t ends = ~word & 0x8080808080808080u;
    if (ends == 0 && max_bytes > sizeof word) return read_varint_bytes<U>();
    const std::size_t length =
        ends == 0 ? sizeof word : (static_cast<std::size_t>(std::countr_zero(ends)) + 1) / 8;
    if (length > max_bytes || (length == max_bytes && pos_[max_bytes - 1] > last_max)) {
      pos_ += max_bytes;
      fail(DecodeError::BadVarint);
      return 0;
    }
    pos_ += length;
    return static_cast<U>(varint_value(word, length));
  }

  // The value of a varint of `length` bytes (one to eight) read as the low
  // bytes of `word`: its bytes kept, their high bits dropped and the 7-bit
  // groups closed up.
  [[gnu::always_inline]] static std::uint64_t varint_value(std::uint64_t word, std::size_t length) {
    if (length < sizeof word) word &= (std::uint64_t{1} << (8 * length)) - 1;
    if (length <= 4) {
      // Up to four groups: pairs closed up, then the two pairs.
      word = (word & 0x007F007Fu) | ((word >> 1) & 0x3F803F80u);
      return (word & 0x3FFFu) | ((word >> 2) & 0x0FFFC000u);
    }
    word &= 0x7F7F7F7F7F7F7F7Fu;
    word = (word & 0x007F007F007F007Fu) | ((word & 0x7F007F007F007F00u) >> 1);
    word = (word & 0x00003FFF00003FFFu) | ((word & 0x3FFF00003FFF0000u) >> 2);
    word = (word & 0x000000000FFFFFFFu) | ((word & 0x0FFFFFFF00000000u) >> 4);
    return word;
  }

  // `count` little-endian f32 values into the first bytes of `record`.
  [[gnu::always_inline]] static void copy_f32s(void* record, const std::uint8_t* from,
                                               std::size_t count) {
    std::memcpy(record, from, count * sizeof(float));
    if constexpr (std::endian::native == std::endian::big) {
      auto* words = static_cast<std::uint32_t*>(record);
      for (std::size_t i = 0; i < count; ++i) words[i] = std::byteswap(words[i]);
    }
  }

  // The varint loop, checking the end of the input before each byte.
  template <std::unsigned_integral U>
  [[gnu::noinline]] U read_varint_bytes() {
    constexpr std::size_t bits = sizeof(U) * 8;
    constexpr std::size_t max_bytes = wire::varint_max_bytes(bits);
    constexpr std::uint8_t last_max = wire::varint_last_byte_max(bits);
    std::uint64_t result = 0;
    for (std::size_t k = 0; k < max_bytes; ++k) {
      const std::uint8_t byte = read_byte();
      if (!ok()) return 0;
      if (k == max_bytes - 1 && byte > last_max) {
        fail(DecodeError::BadVarint);
        return 0;
      }
      result |= static_cast<std::uint64_t>(byte & 0x7F) << (7 * k);
      if ((byte & 0x80) == 0) break;
    }
    return static_cast<U>(result);
  }

  template <class U>
  [[gnu::always_inline]] U read_le() {
    if (readable() < sizeof(U)) [[unlikely]] {
      fail(DecodeError::UnexpectedEnd);
      return 0;
    }
    U bits;
    std::memcpy(&bits, pos_, sizeof(U));
    pos_ += sizeof(U);
    if constexpr (std::endian::native == std::endian::big) bits = std::byteswap(bits);
    return bits;
  }

  // Takes `length` bytes if they are all there; a length beyond the input
  // fails before anything is allocated.
  std::span<const std::uint8_t> take(std::uint64_t length) {
    if (!ok()) return {};
    if (length > readable()) {
      fail(DecodeError::UnexpectedEnd);
      return {};
    }
    std::span<const std::uint8_t> bytes(pos_, static_cast<std::size_t>(length));
    pos_ += length;
    return bytes;
  }

  // Whether taken bytes are at most sixteen ASCII bytes (most ids and
  // names), from two words: from their start and end when there are eight
  // or more, else one from their start where the input holds eight bytes.
  [[nodiscard]] bool is_short_ascii(std::span<const std::uint8_t> bytes) const {
    constexpr std::size_t word_size = sizeof(std::uint64_t);
    const std::size_t n = bytes.size();
    if (n > 2 * word_size) return false;
    std::uint64_t seen = 0;
    if (n >= word_size) {
      seen = load_word(bytes.data()) | load_word(bytes.data() + n - word_size);
    } else {
      if (static_cast<std::size_t>(end_ - bytes.data()) < word_size) return false;
      seen = load_le_word(bytes.data()) & ((std::uint64_t{1} << (8 * n)) - 1);
    }
    return (seen & 0x8080808080808080u) == 0;
  }

  [[gnu::always_inline]] static std::uint64_t load_word(const std::uint8_t* from) {
    std::uint64_t word = 0;
    std::memcpy(&word, from, sizeof word);
    return word;
  }

  // Eight input bytes as a little-endian word.
  [[gnu::always_inline]] static std::uint64_t load_le_word(const std::uint8_t* from) {
    std::uint64_t word = load_word(from);
    if constexpr (std::endian::native == std::endian::big) word = std::byteswap(word);
    return word;
  }

  // Copies at most sixteen bytes as two pieces that may overlap.
  [[gnu::always_inline]] static void copy_short(char* out, const std::uint8_t* from,
                                                std::size_t n) {
    const auto pieces = [&](auto piece) {
      constexpr std::size_t size = sizeof piece;
      std::memcpy(&piece, from, size);
      std::memcpy(out, &piece, size);
      std::memcpy(&piece, from + n - size, size);
      std::memcpy(out + n - size, &piece, size);
    };
    if (n >= sizeof(std::uint64_t)) {
      pieces(std::uint64_t{});
    } else if (n >= sizeof(std::uint32_t)) {
      pieces(std::uint32_t{});
    } else if (n > 0) {
      out[0] = static_cast<char>(from[0]);
      out[n / 2] = static_cast<char>(from[n / 2]);
      out[n - 1] = static_cast<char>(from[n - 1]);
    }
  }

  // The fields of `fields` from the I-th on, each run of short forms at once.
  template <std::size_t I, class Fields>
  [[gnu::always_inline]] void read_fields(const Fields& fields) {
    if constexpr (I < std::tuple_size_v<Fields>) {
      constexpr std::size_t run = wire::short_form_run<I, Fields>();
      if constexpr (run >= 2) {
        read_short_run<I>(fields, std::make_index_sequence<run>{});
        read_fields<I + run>(fields);
      } else {
        read(std::get<I>(fields));
        read_fields<I + 1>(fields);
      }
    }
  }

  // The fields I, I + 1, ... of `fields`, all with a short form. While the
  // bytes of all their short forms are at hand, each one in its short form
  // is read from a local cursor, which the stores into the fields cannot
  // touch (the cursor of the reader itself would be read again after each);
  // from the first that is not, and for all of them near the end of the
  // input, they are read one by one as `read` reads them, so any failure is
  // the one that read reports.
  template <std::size_t I, class Fields, std::size_t... K>
  [[gnu::always_inline]] void read_short_run(const Fields& fields, std::index_sequence<K...>) {
    constexpr std::size_t bytes =
        (wire::short_form_bytes<std::remove_reference_t<std::tuple_element_t<I + K, Fields>>>() +
         ...);
    if (readable() < bytes) {
      (read(std::get<I + K>(fields)), ...);
      return;
    }
    const std::uint8_t* at = pos_;
    bool short_forms = true;
    (read_run_field(at, short_forms, std::get<I + K>(fields)), ...);
    if (short_forms) pos_ = at;
  }

  // One field of `read_short_run`: in its short form while the fields
  // before it were, else as `read` reads it.
  template <class T>
  [[gnu::always_inline]] void read_run_field(const std::uint8_t*& at, bool& short_forms, T& value) {
    if (short_forms) [[likely]] {
      if (read_short_form(at, value)) [[likely]]
        return;
      short_forms = false;
      pos_ = at;
    }
    read(value);
  }

  // Reads `value` in its short form from `at`, which holds at least
  // `short_form_bytes<T>()` bytes, and moves `at` past it; false, with `at`
  // where it was, when the value is in another form (which `read` takes).
  template <class T>
  [[gnu::always_inline]] static bool read_short_form(const std::uint8_t*& at, T& value) {
    if constexpr (std::is_same_v<T, float>) {
      copy_f32s(&value, at, 1);
      at += sizeof(float);
    } else if constexpr (wire::ByteInteger<T>) {
      value = static_cast<T>(*at++);
    } else if constexpr (std::is_same_v<T, bool>) {
      if (*at > 1) return false;
      value = *at++ == 1;
    } else if constexpr (std::is_enum_v<T>) {
      if (*at >= std::min<std::uint32_t>(enum_variant_count<T>, 0x80)) return false;
      value = static_cast<T>(*at++);
    } else if constexpr (wire::VarintInteger<T>) {
      return read_short_varint(at, value);
    } else if constexpr (std::is_same_v<T, std::string>) {
      return read_short_string(at, value);
    } else {
      static_assert(wire::heap_bytes_at_construction<typename T::value_type> == 0);
      if (*at == 0) {
        value.reset();
        ++at;
        return true;
      }
      if (*at != 1) return false;
      const std::uint8_t* inner = at + 1;
      if (!value) value.emplace();
      if (!read_short_form(inner, *value)) return false;
      at = inner;
    }
    return true;
  }

  // A varint within one word, and short enough that it cannot overflow T
  // (at most four bytes for 32 bits, eight for 64).
  template <class T>
  [[gnu::always_inline]] static bool read_short_varint(const std::uint8_t*& at, T& value) {
    using U = std::make_unsigned_t<T>;
    constexpr std::size_t longest =
        std::min(sizeof(std::uint64_t), wire::varint_max_bytes(sizeof(U) * 8) - 1);
    std::uint64_t bits = *at;
    std::size_t length = 1;
    if (bits >= 0x80) {
      const std::uint64_t word = load_le_word(at);
      const std::uint64_t ends = ~word & 0x8080808080808080u;
      if (ends == 0) return false;
      length = (static_cast<std::size_t>(std::countr_zero(ends)) + 1) / 8;
      if (length > longest) return false;
      bits = varint_value(word, length);
    }
    if constexpr (std::is_signed_v<T>) {
      value = wire::zigzag_decode(static_cast<U>(bits));
    } else {
      value = static_cast<U>(bits);
    }
    at += length;
    return true;
  }

  // At most fifteen ASCII bytes, checked and copied as the two words after
  // the length into the target's room, which holds sixteen bytes (a string
  // always has room for fifteen and its terminator); the bytes past the
  // length are left there unused.
  [[gnu::always_inline]] static bool read_short_string(const std::uint8_t*& at,
                                                       std::string& value) {
    constexpr std::size_t chunk = 2 * sizeof(std::uint64_t);
    const std::size_t n = *at;
    if (n >= chunk || value.capacity() < chunk - 1) return false;
    const std::uint64_t low = load_word(at + 1);
    const std::uint64_t high = load_word(at + 1 + sizeof low);
    const std::uint8_t* keep = wire::leading_ones.data() + chunk - n;
    const std::uint64_t seen = (low & load_word(keep)) | (high & load_word(keep + sizeof low));
    if ((seen & 0x8080808080808080u) != 0) return false;
    value.resize_and_overwrite(value.capacity(), [&](char* out, std::size_t) {
      std::memcpy(out, &low, sizeof low);
      std::memcpy(out + sizeof low, &high, sizeof high);
      return n;
    });
    at += 1 + n;
    return true;
  }

  [[gnu::always_inline]] void read_string(std::string& value);
  // The rest of `read_string`: checks the text, takes room from the budget.
  void store_string(std::span<const std::uint8_t> bytes, std::string& value);
  void read_bytes(std::vector<std::uint8_t>& value);

  template <class V>
  void read_sequence(V& value);
  template <class M>
  void read_map(M& value);
  template <class M>
  void read_map_over(M& value, std::uint64_t count);
  bool charge_buckets(std::size_t buckets);
  template <class M>
  bool charge_map_growth(const M& value);
  template <class M>
  void read_new_entry(M& value, typename M::key_type&& key);
  template <class V>
  void read_variant(V& value);

  const std::uint8_t* pos_;
  const std::uint8_t* end_;
  // Where reads stop: the end of the input, or where the first failure was.
  const std::uint8_t* limit_;
  std::size_t budget_left_;
  std::optional<DecodeError> error_;
};

// Most strings are short ASCII ids and names: in their short form, else,
// as long as what the target held (a state decoded again) or at least
// within its room, copied here without a call.
inline void Reader::read_string(std::string& value) {
  if (readable() >= wire::short_form_bytes<std::string>()) [[likely]] {
    const std::uint8_t* at = pos_;
    if (read_short_string(at, value)) [[likely]] {
      pos_ = at;
      return;
    }
  }
  const auto bytes = take(read_varint<std::uint64_t>());
  if (!ok()) return;
  if (is_short_ascii(bytes)) [[likely]] {
    const std::size_t n = bytes.size();
    if (n == value.size()) {
      copy_short(value.data(), bytes.data(), n);
      return;
    }
    if (n <= value.capacity()) {
      value.resize_and_overwrite(n, [&](char* out, std::size_t) {
        copy_short(out, bytes.data(), n);
        return n;
      });
      return;
    }
  }
  store_string(bytes, value);
}

// Every element of a byte vector is one byte, so a count beyond the input
// fails at once and a count within it is exactly the bytes to copy.
inline void Reader::read_bytes(std::vector<std::uint8_t>& value) {
  const auto bytes = take(read_varint<std::uint64_t>());
  if (!ok()) return;
  if (bytes.size() > value.capacity() && !charge(bytes.size())) return;
  value.assign(bytes.begin(), bytes.end());
}

// The elements already there are read over; the vector then grows by
// appending (each growth doubles the capacity) or is cut to the count.
template <class V>
void Reader::read_sequence(V& value) {
  using Element = typename V::value_type;
  static_assert(!std::is_same_v<Element, bool>,
                "use std::vector<std::uint8_t> for a sequence of flags");
  static_assert(!std::is_empty_v<Element>, "sequence elements must take at least one byte");
  const auto count = read_varint<std::uint64_t>();
  if (!ok()) return;
  if (count < value.size())
    value.erase(value.begin() + static_cast<std::ptrdiff_t>(count), value.end());
  // The room reserved never exceeds the count, so a vector that holds room
  // for the count already (decoded again) is not asked.
  if (count > value.capacity()) {
    const std::size_t room = reservation_for<Element>(count);
    if (room > value.capacity()) {
      if (!charge(room * sizeof(Element))) return;
      value.reserve(room);
    }
  }
  for (auto element = value.begin(); element != value.end(); ++element) {
    if constexpr (wire::short_form_bytes<Element>() > 0) {
      // Elements in their short forms from a local cursor, as in a run of
      // fields.
      const std::uint8_t* at = pos_;
      while (static_cast<std::size_t>(limit_ - at) >= wire::short_form_bytes<Element>() &&
             read_short_form(at, *element)) {
        if (++element == value.end()) break;
      }
      pos_ = at;
      if (element == value.end()) break;
    }
    read(*element);
    if (!ok()) return;
  }
  for (std::uint64_t i = value.size(); i < count && ok(); ++i) {
    if (value.size() == value.capacity() &&
        !charge(std::max<std::size_t>(1, 2 * value.capacity()) * sizeof(Element))) {
      return;
    }
    if (!charge(wire::heap_bytes_at_construction<Element>)) return;
    read(value.emplace_back());
  }
}

namespace wire {

// What one new entry of a map allocates beyond its key and value: the node's
// links (a hash map's next pointer and cached hash, a tree's three pointers
// and colour).
inline constexpr std::size_t map_node_overhead_bytes = 4 * sizeof(void*);

}  // namespace wire

// A key that occurs more than once keeps the last value read for it. An
// empty map is made anew (a hash map with fresh hash keys) and filled; a
// map that holds entries is read over: see `read_map_over`.
template <class M>
void Reader::read_map(M& value) {
  using Key = typename M::key_type;
  using Mapped = typename M::mapped_type;
  constexpr bool hashed = requires { value.bucket_count(); };
  const auto count = read_varint<std::uint64_t>();
  if (!ok()) return;
  if (!value.empty()) return read_map_over(value, count);
  if (count == 0) return;
  M fresh;
  std::swap(value, fresh);
  if constexpr (hashed) {
    const std::size_t room = reservation_for<std::pair<Key, Mapped>>(count);
    if (room > 0) {
      if (!charge_buckets(room)) return;
      value.reserve(room);
    }
  }
  for (std::uint64_t i = 0; i < count && ok(); ++i) {
    if (!charge_map_growth(value)) return;
    Key key{};
    read(key);
    if (!ok()) return;
    auto entry = value.find(key);
    if (entry == value.end()) {
      read_new_entry(value, std::move(key));
    } else {
      if (!charge(wire::heap_bytes_at_construction<Mapped>)) return;
      Mapped mapped{};
      read(mapped);
      if (ok()) entry->second = std::move(mapped);
    }
  }
}

// The entries of a map decoded again are read over in place, each over the
// entry of the same key (whose value is the likeliest to have the room it
// needs), with one lookup and no change to the map where the key is held;
// the map keeps its hash keys. Keys not held are added; held keys that the
// input does not name are dropped at the end. In the usual case, keys in
// ascending order (as they are written) that name every held entry, that
// takes no search: the keys read are kept only to find the entries to drop.
template <class M>
void Reader::read_map_over(M& value, std::uint64_t count) {
  using Key = typename M::key_type;
  const std::size_t held = value.size();
  std::vector<Key> keys;
  const std::size_t room = reservation_for<std::pair<Key, typename M::mapped_type>>(count);
  if (room > 0) {
    if (!charge(room * sizeof(Key))) return;
    keys.reserve(room);
  }
  std::size_t found = 0;
  bool ascending = true;
  for (std::uint64_t i = 0; i < count && ok(); ++i) {
    Key key{};
    read(key);
    if (!ok()) return;
    if (keys.size() == keys.capacity() &&
        !charge(std::max<std::size_t>(1, 2 * keys.capacity()) * sizeof(Key))) {
      return;
    }
    if (!keys.empty() && !(keys.back() < key)) ascending = false;
    keys.push_back(key);
    auto entry = value.find(key);
    if (entry != value.end()) {
      ++found;
      read(entry->second);
    } else if (charge_map_growth(value)) {
      read_new_entry(value, std::move(key));
    }
  }
  if (!ok() || (ascending && found == held)) return;
  std::sort(keys.begin(), keys.end());
  std::erase_if(value, [&keys](const auto& entry) {
    return !std::binary_search(keys.begin(), keys.end(), entry.first);
  });
}

// A hash map's bucket array takes a pointer per bucket; growing it about
// doubles the bucket count.
inline bool Reader::charge_buckets(std::size_t buckets) {
  return charge((buckets + buckets / 4 + 16) * sizeof(void*));
}

// Before an entry that may be new: a hash map about to grow its bucket
// array takes the room first.
template <class M>
bool Reader::charge_map_growth(const M& value) {
  if constexpr (requires { value.bucket_count(); }) {
    if (value.size() + 1 > value.bucket_count() * value.max_load_factor()) {
      return charge_buckets(2 * value.bucket_count());
    }
  }
  return true;
}

// Adds the entry of a key the map does not hold and reads its value.
template <class M>
void Reader::read_new_entry(M& value, typename M::key_type&& key) {
  if (!charge(sizeof(typename M::value_type) + wire::map_node_overhead_bytes +
              wire::heap_bytes_at_construction<typename M::mapped_type>)) {
    return;
  }
  read(value.try_emplace(std::move(key)).first->second);
}

template <class V>
void Reader::read_variant(V& value) {
  constexpr std::size_t count = std::variant_size_v<V>;
  const std::uint32_t index = read_variant_index(count);
  if (!ok()) return;
  // The alternative the value holds already is read over.
  auto read_alternative = [&](auto alternative) {
    if (auto* held = std::get_if<alternative>(&value)) {
      read(*held);
    } else {
      read(value.template emplace<alternative>());
    }
  };
  wire::with_index_inlined<count>(index, read_alternative);
}

template <class V>
std::expected<V, DecodeError> Reader::read_new_variant() {
  using Result = std::expected<V, DecodeError>;
  constexpr std::size_t count = std::variant_size_v<V>;
  const std::uint32_t index = read_variant_index(count);
  if (!ok()) return std::unexpected(*error_);
  auto read_alternative = [&](auto alternative) {
    Result result(std::in_place, std::in_place_index<alternative>);
    read(std::get<alternative>(*result));
    return result;
  };
  return wire::with_index_inlined<count>(index, read_alternative);
}

template <class T>
inline void Reader::read(T& value) {
  static_assert(!std::is_floating_point_v<T> || std::is_same_v<T, float>,
                "the encoding carries 32-bit floats only");
  if (!ok()) return;
  if constexpr (std::is_same_v<T, bool>) {
    value = read_bool();
  } else if constexpr (wire::ByteInteger<T>) {
    value = static_cast<T>(read_byte());
  } else if constexpr (wire::VarintInteger<T> && std::is_signed_v<T>) {
    value = wire::zigzag_decode(read_varint<std::make_unsigned_t<T>>());
  } else if constexpr (wire::VarintInteger<T>) {
    value = read_varint<T>();
  } else if constexpr (std::is_same_v<T, float>) {
    value = read_f32();
  } else if constexpr (std::is_enum_v<T>) {
    static_assert(enum_variant_count<T> > 0, "specialise enum_variant_count for this enum");
    value = static_cast<T>(read_variant_index(enum_variant_count<T>));
  } else if constexpr (std::is_same_v<T, std::string>) {
    read_string(value);
  } else if constexpr (std::is_same_v<T, std::vector<std::uint8_t>>) {
    read_bytes(value);
  } else if constexpr (wire::is_optional<T>::value) {
    const std::uint8_t tag = read_byte();
    if (!ok()) return;
    if (tag == 0) {
      value.reset();
    } else if (tag == 1) {
      if (!value) {
        if (!charge(wire::heap_bytes_at_construction<typename T::value_type>)) return;
        value.emplace();
      }
      read(*value);
    } else {
      fail(DecodeError::BadOption);
    }
  } else if constexpr (wire::is_vector<T>::value) {
    read_sequence(value);
  } else if constexpr (wire::is_map<T>::value) {
    read_map(value);
  } else if constexpr (wire::is_array<T>::value) {
    for (auto& element : value) read(element);
  } else if constexpr (wire::VariantLike<T>) {
    read_variant(static_cast<wire::variant_base_t<T>&>(value));
  } else if constexpr (wire::is_tuple<T>::value) {
    std::apply(*this, value);
  } else if constexpr (std::is_empty_v<T>) {
    // An empty record has no bytes.
  } else {
    // A record: its field list, found by argument-dependent lookup.
    fields(*this, value);
  }
}

// Decodes one value of T from the front of the input; bytes after it are
// ignored. On failure nothing of the partial value survives.
template <class T>
[[nodiscard]] std::expected<T, DecodeError> decode_value(std::span<const std::uint8_t> input) {
  // Read in place in the result, which is returned without a copy or a move.
  Reader reader(input);
  auto result = [&reader] {
    if constexpr (wire::is_variant<T>::value) {
      return reader.read_new_variant<T>();
    } else {
      std::expected<T, DecodeError> value;
      reader.read(*value);
      return value;
    }
  }();
  if (!reader.ok()) result = std::unexpected(*reader.error());
  return result;
}

// Decodes one value of T from the front of the input over what `value`
// holds, whose strings, vectors and map entries keep their capacity; bytes
// after it are ignored. On success `value` equals what `decode_value` gives.
// On failure it holds a partial value, to be decoded over again or dropped.
template <class T>
[[nodiscard]] std::expected<void, DecodeError> decode_value_into(
    std::span<const std::uint8_t> input, T& value) {
  Reader reader(input);
  reader.read(value);
  if (!reader.ok()) return std::unexpected(*reader.error());
  return {};
}

}  // namespace kest::protocol
