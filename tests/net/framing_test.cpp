// Cutting received bytes into frames, and framing outbound payloads.
#include "client/net/framing.h"

#include <gtest/gtest.h>

#include <numeric>

namespace kest::client::net {
namespace {

// Frames a payload of equal bytes; the result is 4 bytes longer than the payload, so frame(10)
// gives 14 bytes. EXPECT is used because gtest's ASSERT macros need a function that returns void.
std::vector<std::uint8_t> frame(std::size_t length, std::uint8_t fill = 0xab) {
  std::vector<std::uint8_t> out;
  EXPECT_TRUE(append_frame(out, Payload(length, fill)));
  return out;
}

// One frame per length, frame i filled with the byte i.
std::vector<std::uint8_t> frames_filled_by_index(const std::vector<std::size_t>& lengths) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i < lengths.size(); ++i) {
    // The index is cut to one byte, so fills stay distinct for up to 256 frames, far more than the
    // lists below hold.
    const auto one = frame(lengths[i], static_cast<std::uint8_t>(i));
    bytes.insert(bytes.end(), one.begin(), one.end());
  }
  return bytes;
}

void expect_filled_by_index(const std::vector<Payload>& payloads, const std::vector<std::size_t>& lengths) {
  // A fatal check, because the loop indexes payloads by the positions in lengths and would read
  // past the end if frames were lacking.
  ASSERT_EQ(payloads.size(), lengths.size());
  for (std::size_t i = 0; i < lengths.size(); ++i) {
    EXPECT_EQ(payloads[i], Payload(lengths[i], static_cast<std::uint8_t>(i))) << "frame " << i;
  }
}

// Feeds the bytes to the decoder in reads of at most `chunk` bytes, calling
// `after_read` after each; stops early once it answers false.
template <class AfterRead>
void feed_in_reads(FrameDecoder& decoder, const std::vector<std::uint8_t>& bytes, std::size_t chunk,
                   AfterRead after_read) {
  std::size_t offset = 0;
  while (offset < bytes.size()) {
    // Space is asked for again before each read, and commit() then tells the decoder how much of
    // it was filled.
    auto space = decoder.prepare();
    // A read is bounded by the chunk, by the space offered and by what is left. The loop relies on
    // prepare() offering at least one byte: with n at 0 the offset would never move.
    const std::size_t n = std::min({chunk, space.size(), bytes.size() - offset});
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), n, space.begin());
    decoder.commit(n);
    offset += n;
    if (!after_read()) return;
  }
}

// Feeds the bytes in reads of at most `chunk` bytes; answers the payloads.
std::vector<Payload> decode_all(const std::vector<std::uint8_t>& bytes, std::size_t chunk, bool* too_long = nullptr) {
  FrameDecoder decoder;
  std::vector<Payload> payloads;
  feed_in_reads(decoder, bytes, chunk, [&] {
    // One read can complete several frames, so the decoder is drained before more bytes are fed.
    for (;;) {
      auto next = decoder.next();
      // next() has three outcomes: an error for a length above the limit, a good result holding
      // nothing when more bytes are needed, and a good result holding a payload. An error ends the
      // feeding as well, and the payloads found so far are still returned.
      if (!next) {
        if (too_long != nullptr) *too_long = true;
        return false;
      }
      // True here means go on with the next read: the decoder is healthy but has no whole frame
      // left.
      if (!*next) return true;
      payloads.push_back(std::move(**next));
    }
  });
  return payloads;
}

TEST(Framing, AFrameIsTheBigEndianLengthThenThePayload) {
  std::vector<std::uint8_t> out;
  ASSERT_TRUE(append_frame(out, Payload{1, 2, 3}));
  EXPECT_EQ(out, (std::vector<std::uint8_t>{0, 0, 0, 3, 1, 2, 3}));
  // append_frame() adds to the end of the buffer, so the first frame has to be cleared away before
  // the second is compared.
  out.clear();
  ASSERT_TRUE(append_frame(out, Payload{}));
  EXPECT_EQ(out, (std::vector<std::uint8_t>{0, 0, 0, 0}));
}

TEST(Framing, APayloadAboveTheLimitIsNotFramed) {
  std::vector<std::uint8_t> out;
  EXPECT_TRUE(append_frame(out, Payload(max_frame_payload)));
  out.clear();
  EXPECT_FALSE(append_frame(out, Payload(max_frame_payload + 1)));
  // A refused payload leaves the buffer as it was, without even a header, so a caller batching
  // several frames keeps a well-formed stream.
  EXPECT_TRUE(out.empty());
}

// A read size for the split tests, printed by its name. The size is an upper bound, since a read
// also ends where the decoder's space does.
struct Split {
  const char* name;
  std::size_t chunk;
  friend void PrintTo(const Split& split, std::ostream* out) { *out << split.name; }
};

// The read sizes every split test runs with, named after the way the bytes arrive.
const Split kReadSizes[] = {{"OneByteAtATime", 1}, {"InOddChunks", 1'237}, {"AsLargeAsTheBufferAllows", SIZE_MAX}};
std::string split_name(const ::testing::TestParamInfo<Split>& info) { return info.param.name; }

class FrameDecoderSplits : public ::testing::TestWithParam<Split> {};

TEST_P(FrameDecoderSplits, PayloadsComeOutWholeAndInOrderHoweverTheBytesArrive) {
  // Empty frames stand first and last, and small ones sit next to large ones. With its 4-byte
  // header the 8,188 payload takes exactly 8,192 bytes, while the 8,192 payload takes 8,196.
  const std::vector<std::size_t> lengths = {0, 1, 5, 8'188, 8'192, 20'000, 3, 70'000, 0};
  const std::vector<std::uint8_t> bytes = frames_filled_by_index(lengths);
  const auto payloads = decode_all(bytes, GetParam().chunk);
  expect_filled_by_index(payloads, lengths);
}

INSTANTIATE_TEST_SUITE_P(Reads, FrameDecoderSplits, ::testing::ValuesIn(kReadSizes), split_name);

TEST(FrameDecoder, TakesALengthOfExactlyTheLimitAndRefusesOneMoreBeforeItsPayload) {
  std::vector<std::uint8_t> header = {0x00, 0x80, 0x00, 0x00};  // 8,388,608
  // Keeps the four header bytes and adds the announced payload, filled with 7.
  header.resize(4 + max_frame_payload, 7);
  bool too_long = false;
  auto payloads = decode_all(header, 65'536, &too_long);
  ASSERT_EQ(payloads.size(), 1u);
  EXPECT_EQ(payloads[0].size(), max_frame_payload);
  EXPECT_FALSE(too_long);

  // The header alone has to cause the refusal, before any payload byte is there. decode_all() only
  // ever sets the flag to true, so this call has to come after the check that it is still false.
  payloads = decode_all({0x00, 0x80, 0x00, 0x01}, 4, &too_long);  // 8,388,609, nothing after
  EXPECT_TRUE(payloads.empty());
  EXPECT_TRUE(too_long);
}

TEST(FrameDecoder, KnowsWhetherTheStreamStopsBetweenFramesOrInsideOne) {
  FrameDecoder decoder;
  EXPECT_TRUE(decoder.at_frame_boundary());
  const auto bytes = frame(10);
  auto space = decoder.prepare();
  // Six bytes are the 4-byte header and 2 of the 10 payload bytes, so the stream stops inside the
  // frame.
  std::copy_n(bytes.begin(), 6, space.begin());
  decoder.commit(6);
  // True means that no error was found, not that a frame came out; this one is still 8 bytes
  // short.
  ASSERT_TRUE(decoder.next());
  EXPECT_FALSE(decoder.at_frame_boundary());
}

// Feeds the bytes in reads of at most `chunk` bytes, taking the completed
// frames after each read as the connection does.
struct Taken {
  // One entry for each read, kept even when the read completed no frame, so a test can tell which
  // read delivered what.
  std::vector<std::vector<ReceivedChunk>> per_read;
  bool too_long = false;
};
Taken take_all(const std::vector<std::uint8_t>& bytes, std::size_t chunk) {
  FrameDecoder decoder;
  Taken taken;
  feed_in_reads(decoder, bytes, chunk, [&] {
    std::vector<ReceivedChunk> completed;
    const bool well_formed = decoder.take_completed(completed).has_value();
    // Stored before the outcome is acted on: take_completed() can refuse a length and still have
    // handed over the whole frames in front of it.
    taken.per_read.push_back(std::move(completed));
    taken.too_long = !well_formed;
    return well_formed;
  });
  return taken;
}

// Joins the chunks of all reads in order and copies each frame into a payload of its own. The
// copies are needed because the ReceivedFrames holding the chunks ends with this function. The
// argument is taken by value since its chunks are moved out.
std::vector<Payload> flattened(std::vector<std::vector<ReceivedChunk>> per_read) {
  ReceivedFrames frames;
  for (auto& chunks : per_read) {
    for (auto& chunk : chunks) frames.append(std::move(chunk));
  }
  std::vector<Payload> payloads;
  for (const auto frame : frames) payloads.emplace_back(frame.begin(), frame.end());
  return payloads;
}

class FrameDecoderChunks : public ::testing::TestWithParam<Split> {};

TEST_P(FrameDecoderChunks, FramesTakenAfterEachReadComeOutWholeAndInOrder) {
  // The three equal frames of 64 bytes at the end add a run of small neighbours, which large reads
  // can complete together.
  const std::vector<std::size_t> lengths = {0, 1, 5, 8'188, 8'192, 20'000, 3, 70'000, 0, 64, 64, 64};
  const std::vector<std::uint8_t> bytes = frames_filled_by_index(lengths);
  Taken taken = take_all(bytes, GetParam().chunk);
  EXPECT_FALSE(taken.too_long);
  const auto payloads = flattened(std::move(taken.per_read));
  expect_filled_by_index(payloads, lengths);
}

INSTANTIATE_TEST_SUITE_P(Reads, FrameDecoderChunks, ::testing::ValuesIn(kReadSizes), split_name);

TEST(FrameDecoderChunks, SmallFramesOfOneReadShareOneChunkAndTheRestWaitsForTheNextRead) {
  std::vector<std::uint8_t> bytes;
  for (std::uint8_t i = 0; i < 3; ++i) {
    const auto one = frame(10, i);
    bytes.insert(bytes.end(), one.begin(), one.end());
  }
  // Two whole frames and half of the third in the first read.
  Taken taken = take_all(bytes, 14 + 14 + 7);
  // Each frame is 14 bytes, so the first read takes 35 of the 42: two whole frames, then the
  // third's header and 3 of its payload bytes. The second read brings the remaining 7.
  ASSERT_EQ(taken.per_read.size(), 2u);
  ASSERT_EQ(taken.per_read[0].size(), 1u);
  // Two frames in a single chunk show that small frames of one read are grouped. The third frame
  // comes in a chunk of the second read, although it began in the first.
  EXPECT_EQ(taken.per_read[0][0].frames.size(), 2u);
  ASSERT_EQ(taken.per_read[1].size(), 1u);
  EXPECT_EQ(taken.per_read[1][0].frames.size(), 1u);
  EXPECT_EQ(flattened(std::move(taken.per_read)),
            (std::vector<Payload>{Payload(10, 0), Payload(10, 1), Payload(10, 2)}));
}

TEST(FrameDecoderChunks, FramesBeforeALengthAboveTheLimitAreStillTaken) {
  std::vector<std::uint8_t> bytes = frame(5, 1);
  const std::vector<std::uint8_t> too_long = {0x00, 0x80, 0x00, 0x01};  // 8,388,609
  bytes.insert(bytes.end(), too_long.begin(), too_long.end());
  // With no bound on the chunk, the 9 bytes of the good frame and the 4 of the bad header can
  // arrive in the same read. The refusal must not cost the frame in front of it.
  Taken taken = take_all(bytes, SIZE_MAX);
  EXPECT_TRUE(taken.too_long);
  EXPECT_EQ(flattened(std::move(taken.per_read)), (std::vector<Payload>{Payload(5, 1)}));
}

}  // namespace
}  // namespace kest::client::net
