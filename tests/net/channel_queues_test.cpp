// The queues between the main thread and the connection tasks, and the
// outbound write batch: order, hand-over of many values at once, bounds;
// outbound payloads framed as they are sent: the records in order across
// blocks and their reuse, several sending threads at once, the wakeup of a
// waiting receiver.
#include <gtest/gtest.h>

#include <algorithm>
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/io_context.hpp>
#include <asio/strand.hpp>
#include <chrono>
#include <thread>
#include <vector>

#include "client/net/framing.h"
#include "client/net/mailbox.h"
#include "client/net/mpsc_queue.h"
#include "client/net/outbound_channel.h"
#include "client/net/outbound_frames.h"
#include "client/net/payload_pool.h"
#include "client/net/write_batch.h"

namespace kest::client::net {
namespace {

// How long a consumer polls for items still to come before the test fails:
// far beyond what the producers take, so only a lost item reaches it.
constexpr auto take_limit = std::chrono::seconds(10);

// Four threads push 80,000 pairs of producer and index while the test thread pops. `next` holds
// the index due from each producer, so a lost, repeated or reordered item fails the comparison,
// while the producers may interleave freely.
TEST(MpscQueue, ItemsOfEveryProducerComeOutOnceAndInTheirOrderAcrossManyBlocks) {
  constexpr int producers = 4;
  constexpr int per_producer = 20'000;
  // Declared before the threads, so that an early return from a failed assertion joins them before
  // the queue is destroyed.
  MpscQueue<std::pair<int, int>> queue;
  std::vector<std::jthread> threads;  // joined however the test ends
  for (int p = 0; p < producers; ++p) {
    threads.emplace_back([&queue, p] {
      for (int i = 0; i < per_producer; ++i) queue.push({p, i});
    });
  }
  std::vector<int> next(producers, 0);
  const auto deadline = std::chrono::steady_clock::now() + take_limit;
  for (int taken = 0; taken < producers * per_producer;) {
    auto item = queue.try_pop();
    // An empty result while producers still run means nothing is ready yet, so the loop tries
    // again; the deadline is looked at only here.
    if (!item) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << taken << " items came out, never the rest";
      continue;
    }
    ASSERT_EQ(item->second, next[item->first]) << "producer " << item->first;
    ++next[item->first];
    ++taken;
  }
  for (auto& thread : threads) thread.join();
  // With the producers joined nothing more can arrive, so an item found here would be one too
  // many.
  EXPECT_FALSE(queue.try_pop());
}

// Counts the references to one shared object to see that the queue lets go of popped items at once
// and of the rest when it dies.
TEST(MpscQueue, ItemsLeftInTheQueueAreDestroyedWithIt) {
  auto counted = std::make_shared<int>(0);
  {
    MpscQueue<std::shared_ptr<int>> queue;
    for (int i = 0; i < 150; ++i) queue.push(counted);
    for (int i = 0; i < 70; ++i) ASSERT_TRUE(queue.try_pop());
    // 150 pushed less 70 popped leaves 80 in the queue, and `counted` itself makes 81.
    EXPECT_EQ(counted.use_count(), 81);
  }
  EXPECT_EQ(counted.use_count(), 1);
}

TEST(Mailbox, ValuesSentTogetherAndAloneArriveOneAtATimeInOrder) {
  auto mailbox = make_mailbox<int>();
  std::vector<int> together = {2, 3, 4};
  ASSERT_TRUE(mailbox.sender.send(1));
  ASSERT_TRUE(mailbox.sender.send_all(together));
  // `send_all` takes the values out of the caller's vector, which can then be filled again.
  EXPECT_TRUE(together.empty());
  ASSERT_TRUE(mailbox.sender.send(5));
  std::vector<int> empty;
  // Sending nothing succeeds and must not put a value between 5 and the end.
  ASSERT_TRUE(mailbox.sender.send_all(empty));
  std::vector<int> received;
  while (auto value = mailbox.receiver.try_receive()) received.push_back(*value);
  EXPECT_EQ(received, (std::vector<int>{1, 2, 3, 4, 5}));
}

// The three values are sent as one group and the receiver is moved after the first is out. The two
// left over have to travel with it, wherever the receiver keeps them.
TEST(Mailbox, AMovedReceiverKeepsWhatItHadStartedToTake) {
  auto mailbox = make_mailbox<int>();
  std::vector<int> values = {1, 2, 3};
  mailbox.sender.send_all(values);
  ASSERT_EQ(mailbox.receiver.try_receive(), 1);
  MailboxReceiver<int> moved = std::move(mailbox.receiver);
  EXPECT_EQ(moved.try_receive(), 2);
  EXPECT_EQ(moved.try_receive(), 3);
  EXPECT_FALSE(moved.try_receive());
}

// The receiver is moved into a block of its own and destroyed at the block's end, while the sender
// lives on.
TEST(Mailbox, SendsFailOnceTheReceiverIsGone) {
  auto mailbox = make_mailbox<int>();
  { auto gone = std::move(mailbox.receiver); }
  std::vector<int> values = {1};
  EXPECT_FALSE(mailbox.sender.send(1));
  EXPECT_FALSE(mailbox.sender.send_all(values));
  // Even a failed `send_all` empties the vector: the values are dropped, not handed back for
  // another try.
  EXPECT_TRUE(values.empty());
}

// Joins the batch's buffers in order into one run of bytes, so that tests compare what goes out
// and not how it is split into buffers.
std::vector<std::uint8_t> gathered(WriteBatch& batch) {
  std::vector<std::uint8_t> bytes;
  for (const auto& buffer : batch.buffers()) {
    const auto* data = static_cast<const std::uint8_t*>(buffer.data());
    bytes.insert(bytes.end(), data, data + buffer.size());
  }
  return bytes;
}

// Small and large payloads alternate, so a batch that stores them differently still has to keep
// their order. `append_frame` builds the expected bytes one frame at a time; the empty payload
// adds a header alone.
TEST(WriteBatch, SmallAndLargePayloadsGoOutAsTheSameBytesAsFramedOneAfterAnother) {
  const std::vector<Payload> payloads = {Payload{},         Payload(3, 1),       Payload(70'000, 2), Payload(5, 3),
                                         Payload(2'048, 4), Payload(100'000, 5), Payload(1, 6)};
  PayloadPool spent;
  WriteBatch batch;
  std::vector<std::uint8_t> expected;
  for (const Payload& payload : payloads) {
    ASSERT_TRUE(batch.add(payload, spent));
    append_frame(expected, payload);
  }
  // The size counts headers too: 172,057 payload bytes and seven headers of 4 bytes make 172,085.
  EXPECT_EQ(batch.size(), expected.size());
  EXPECT_EQ(gathered(batch), expected);
  batch.clear(spent);
  EXPECT_EQ(batch.size(), 0u);
  EXPECT_TRUE(gathered(batch).empty());
  // A cleared batch can be filled again, and nothing of the earlier frames may show.
  ASSERT_TRUE(batch.add(Payload{9}, spent));
  // The header is the payload's length in four bytes, highest first: 0, 0, 0, 1, then the payload
  // byte 9.
  EXPECT_EQ(gathered(batch), (std::vector<std::uint8_t>{0, 0, 0, 1, 9}));
}

// The limit is inclusive: one byte more is refused, exactly `max_frame_payload` is accepted. The
// refusal leaves the earlier frame whole and the batch usable.
TEST(WriteBatch, APayloadAboveTheLimitIsRefusedAndAddsNothing) {
  PayloadPool spent;
  WriteBatch batch;
  ASSERT_TRUE(batch.add(Payload{1}, spent));
  EXPECT_FALSE(batch.add(Payload(max_frame_payload + 1), spent));
  EXPECT_EQ(gathered(batch), (std::vector<std::uint8_t>{0, 0, 0, 1, 1}));
  EXPECT_TRUE(batch.add(Payload(max_frame_payload), spent));
  // The 5 is the first frame: 4 header bytes and 1 payload byte.
  EXPECT_EQ(batch.size(), 5 + frame_header_size + max_frame_payload);
}

TEST(PayloadPool, ReusesAGivenBufferOnlyForAPayloadItFits) {
  PayloadPool pool;
  Payload given(4'096, 7);
  // Moving a vector hands over its storage, so this address still identifies the buffer once the
  // pool has it.
  const std::uint8_t* storage = given.data();
  pool.give(std::move(given));
  EXPECT_NE(pool.take(10).data(), storage);  // too big for 10 bytes: kept for later
  Payload taken = pool.take(3'000);
  EXPECT_EQ(taken.size(), 3'000u);
  EXPECT_EQ(taken.data(), storage);
  // The one spare is in use by `taken`, so this is a new buffer with a capacity of exactly the
  // size asked for.
  EXPECT_EQ(pool.take(3'000).capacity(), 3'000u);  // no spare left
}

// Twelve buffers of 1 MiB are given. The first eight fill the limit and are kept; the last four
// are not, so of twelve taken back just eight have an address noted in `kept`.
TEST(PayloadPool, KeepsNoMoreThanEightMebibytesOfSpares) {
  PayloadPool pool;
  constexpr std::size_t mebibyte = 1024 * 1024;
  std::vector<const std::uint8_t*> kept;
  for (int i = 0; i < 12; ++i) {
    Payload given(mebibyte);
    if (i < 8) kept.push_back(given.data());
    pool.give(std::move(given));
  }
  // The kept buffers stay alive while taken, so no new one can share their address.
  std::vector<Payload> taken;
  for (int i = 0; i < 12; ++i) taken.push_back(pool.take(mebibyte));
  int reused = 0;
  for (const Payload& payload : taken) reused += static_cast<int>(std::ranges::count(kept, payload.data()));
  EXPECT_EQ(reused, 8);
}

using Kind = OutboundRecord::Kind;

// The payload a sender numbered `sender` sends as its `index`th: its size
// varies over the copied and the held sizes, its bytes say who and which.
Payload numbered_payload(std::uint32_t sender, std::uint32_t index) {
  // Indices divisible by 97 give a size at or above the held threshold, such as
  // `held_payload_size` + 97 for index 97. The others give 8 to 307 bytes, such as 108 for index
  // 100. Eight is the least that has room for both numbers.
  const std::size_t size = index % 97 == 0 ? held_payload_size + index % 5'000 : 8 + index % 300;
  Payload payload(size, static_cast<std::uint8_t>(index));
  for (int i = 0; i < 4; ++i) {
    // Lowest byte first, as `read_u32` expects; the frame header has the opposite order.
    payload[i] = static_cast<std::uint8_t>(sender >> (8 * i));
    payload[4 + i] = static_cast<std::uint8_t>(index >> (8 * i));
  }
  return payload;
}

// Reads back a number written by `numbered_payload`; the caller makes sure that four bytes are
// there. The bytes are widened to unsigned before the shift, so that the top one can't run into
// the sign bit of an int.
std::uint32_t read_u32(const std::uint8_t* bytes) {
  return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
         std::uint32_t{bytes[3]} << 24;
}

// The payload a record carries, unframed.
Payload payload_of(const OutboundRecord& record) {
  if (record.kind == Kind::Held) return record.held;
  // Expects a record of a single frame: with a run of several, the first header would not match
  // the length of the rest. A TooLong record fails here too.
  EXPECT_EQ(record.kind, Kind::Framed);
  EXPECT_GE(record.framed.size(), frame_header_size);
  const auto payload = record.framed.subspan(frame_header_size);
  const auto header = length_field(payload.size());
  EXPECT_TRUE(std::equal(header.begin(), header.end(), record.framed.begin()));
  // Copied, because `framed` is only a view of bytes stored elsewhere, while the caller may keep
  // the result past a recycle.
  return Payload(payload.begin(), payload.end());
}

// Chooses the way into the queue by size: above the limit a marker, below `held_payload_size` a
// copy, otherwise the payload itself is moved in. The limit is tested first, and the answer
// whether to wake a receiver is ignored.
void push(OutboundFrames& frames, Payload payload) {
  if (payload.size() > max_frame_payload) {
    frames.push_too_long();
  } else if (payload.size() < held_payload_size) {
    frames.push_copy(payload);
  } else {
    frames.push_held(std::move(payload));
  }
}

TEST(OutboundFrames, RecordsComeOutWholeAndInOrderThroughBlocksUsedAgainAndAgain) {
  OutboundFrames frames;
  // Enough to fill many blocks each round; the blocks of one round are
  // reused by the next.
  for (std::uint32_t round = 0; round < 3; ++round) {
    std::vector<Payload> sent;
    for (std::uint32_t i = 0; i < 3'000; ++i) {
      // One empty payload in the middle of each round: a record with a header and no bytes must
      // not be lost or end the sequence.
      sent.push_back(i == 1'500 ? Payload{} : numbered_payload(round, i));
      push(frames, sent.back());
    }
    for (std::uint32_t i = 0; i < sent.size(); ++i) {
      auto record = frames.try_pop();
      ASSERT_TRUE(record) << "record " << i;
      EXPECT_EQ(record->kind, sent[i].size() < held_payload_size ? Kind::Framed : Kind::Held);
      ASSERT_EQ(payload_of(*record), sent[i]) << "record " << i;
      // Recycles in the middle of reading, after the record's bytes were compared, so blocks still
      // holding unread records must survive it.
      if (i % 500 == 0) frames.recycle_passed();
    }
    EXPECT_FALSE(frames.try_pop());
    // Hands back what the drained queue has passed, for the next round to write over.
    frames.recycle_passed();
  }
}

// A byte count given to `try_pop` lets one record cover several frames in a row. Ten frames of 104
// bytes, a held payload and a small frame show both ends of a run: enough bytes, or a record of
// another kind.
TEST(OutboundFrames, ARunOfFramedRecordsStopsOnceItHoldsTheBytesAskedForAndBeforeAnotherKind) {
  OutboundFrames frames;
  std::vector<std::uint8_t> framed;
  for (std::uint8_t i = 0; i < 10; ++i) {
    frames.push_copy(Payload(100, i));
    append_frame(framed, Payload(100, i));
  }
  frames.push_held(Payload(held_payload_size, 0xee));
  frames.push_copy(Payload(5, 0xaa));
  // The expected bytes of `count` frames from number `first`; each has 4 header and 100 payload
  // bytes.
  const auto frames_bytes = [&](std::size_t first, std::size_t count) {
    return std::vector<std::uint8_t>(framed.begin() + static_cast<std::ptrdiff_t>(first * 104),
                                     framed.begin() + static_cast<std::ptrdiff_t>((first + count) * 104));
  };
  auto run = frames.try_pop(250);  // two frames hold 208 bytes, three 312
  ASSERT_EQ(run->kind, Kind::Framed);
  EXPECT_EQ(std::vector<std::uint8_t>(run->framed.begin(), run->framed.end()), frames_bytes(0, 3));
  // The seven frames left are 728 bytes, far below the amount asked for, so it is the held payload
  // that ends this run.
  run = frames.try_pop(100'000);
  EXPECT_EQ(std::vector<std::uint8_t>(run->framed.begin(), run->framed.end()), frames_bytes(3, 7));
  EXPECT_EQ(frames.try_pop(100'000)->held, Payload(held_payload_size, 0xee));
  EXPECT_EQ(payload_of(*frames.try_pop(100'000)), Payload(5, 0xaa));
  EXPECT_FALSE(frames.try_pop(100'000));
}

// The marker keeps the refused payload's place: the receiver gets what was sent before it, then
// learns of the refusal, and the later payload is still in the queue.
TEST(OutboundFrames, APayloadAboveTheLimitIsAMarkerInItsPlace) {
  OutboundFrames frames;
  frames.push_copy(Payload{1});
  frames.push_too_long();
  frames.push_copy(Payload{2});
  EXPECT_EQ(payload_of(*frames.try_pop()), Payload{1});
  EXPECT_EQ(frames.try_pop()->kind, Kind::TooLong);
  EXPECT_EQ(payload_of(*frames.try_pop()), Payload{2});
  EXPECT_FALSE(frames.try_pop());
}

// A push returns true when the receiver has asked to be woken and this sender is the one to do it.
// The request is used up by that push, so a second one returns false.
TEST(OutboundFrames, AReceiverAskingToBeWokenIsWokenByTheNextSendOnly) {
  OutboundFrames frames;
  EXPECT_FALSE(frames.push_copy(Payload{1}));  // nobody asked
  ASSERT_TRUE(frames.try_pop());
  ASSERT_FALSE(frames.try_pop());
  // The queue is drained, so the request stands and the next push has to answer it.
  EXPECT_EQ(frames.ask_to_be_woken(), OutboundIdle::Empty);
  // A held payload answers the request just as a copied one does.
  EXPECT_TRUE(frames.push_held(Payload(held_payload_size)));
  EXPECT_FALSE(frames.push_copy(Payload{2}));
  // Asking while records wait is answered by taking them.
  EXPECT_EQ(frames.ask_to_be_woken(), OutboundIdle::UnderWay);
  ASSERT_TRUE(frames.try_pop());
  ASSERT_TRUE(frames.try_pop());
  // Asked again, it is woken again.
  ASSERT_EQ(frames.ask_to_be_woken(), OutboundIdle::Empty);
  EXPECT_TRUE(frames.push_copy(Payload(1'500)));
}

TEST(OutboundFrames, HeldPayloadsNeverTakenAreFreedWithTheQueue) {
  // The sanitizer build reports a payload left behind.
  OutboundFrames frames;
  // The queue owns these payloads from here on. One is popped and freed with its record; the other
  // 99 are left for the queue's destructor.
  for (int i = 0; i < 100; ++i) frames.push_held(Payload(held_payload_size + i));
  ASSERT_TRUE(frames.try_pop());
}

// The queue takes records from four threads at once, small, held and at varied sizes, while the
// test thread reads and recycles. Each payload carries its sender and index, so order is checked
// for each sender by itself.
TEST(OutboundFrames, EverySenderThreadsRecordsComeOutOnceAndInItsOrder) {
  constexpr std::uint32_t senders = 4;
  constexpr std::uint32_t per_sender = 20'000;
  OutboundFrames frames;
  std::vector<std::jthread> threads;  // joined however the test ends
  for (std::uint32_t sender = 0; sender < senders; ++sender) {
    threads.emplace_back([&frames, sender] {
      for (std::uint32_t i = 0; i < per_sender; ++i) push(frames, numbered_payload(sender, i));
    });
  }
  std::vector<std::uint32_t> next(senders, 0);
  const auto deadline = std::chrono::steady_clock::now() + take_limit;
  for (std::uint32_t taken = 0; taken < senders * per_sender;) {
    auto record = frames.try_pop();
    if (!record) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << taken << " records came out, never the rest";
      // No record is in hand at this point, and earlier ones were copied out by `payload_of`, so
      // no view can be left pointing into a recycled block.
      frames.recycle_passed();  // blocks go back to the senders while they send
      continue;
    }
    const Payload payload = payload_of(*record);
    // The size has to be known before two numbers are read, and the sender checked before it is
    // used as an index into `next`.
    ASSERT_GE(payload.size(), 8u);
    const std::uint32_t sender = read_u32(payload.data());
    ASSERT_LT(sender, senders);
    ASSERT_EQ(read_u32(payload.data() + 4), next[sender]) << "sender " << sender;
    // Builds the payload again from its two numbers and compares the whole of it, so damage behind
    // the first eight bytes is found as well.
    ASSERT_EQ(payload, numbered_payload(sender, next[sender]));
    ++next[sender];
    ++taken;
  }
  for (auto& thread : threads) thread.join();
  EXPECT_FALSE(frames.try_pop());
}

// The channel's receiver on a strand while senders on other threads send
// and then drop their ends: it takes every payload and then sees the close.
TEST(OutboundChannel, AWaitingReceiverTakesEverythingSeveralThreadsSendThenSeesTheClose) {
  constexpr std::uint32_t senders = 3;
  constexpr std::uint32_t per_sender = 5'000;
  asio::io_context context;
  auto strand = asio::make_strand(context);
  auto channel = make_outbound_channel(strand, nullptr);
  std::vector<std::uint32_t> next(senders, 0);
  bool closed = false;
  asio::co_spawn(
      strand,
      [&]() -> asio::awaitable<void> {
        // The loop ends when `receive` gives no record, which is expected only after the last
        // sender is gone and the queue is empty.
        while (auto record = co_await channel.receiver.receive()) {
          const Payload payload = payload_of(*record);
          const std::uint32_t sender = read_u32(payload.data());
          // EXPECT rather than ASSERT: the plain `return` in a fatal assertion isn't allowed in a
          // coroutine.
          EXPECT_EQ(read_u32(payload.data() + 4), next[sender]) << "sender " << sender;
          ++next[sender];
          // Called after the payload was copied out, since the record's view may not outlast its
          // block.
          channel.receiver.recycle_written();
        }
        closed = true;
      },
      asio::detached);
  // Started after the coroutine is spawned, because a context without work returns at once. The 20
  // s bound turns a missed wakeup into a failed check of `closed` instead of a test that hangs.
  std::thread runner([&] { context.run_for(std::chrono::seconds(20)); });
  std::vector<std::thread> threads;
  for (std::uint32_t sender = 0; sender < senders; ++sender) {
    // Each thread owns a copy of the sender; the channel can close only when these and the
    // original are gone.
    threads.emplace_back([tx = channel.sender, sender] {
      for (std::uint32_t i = 0; i < per_sender; ++i) {
        EXPECT_TRUE(tx.send(numbered_payload(sender, i)));
        if (i % 1'000 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));  // let the receiver sleep
      }
    });
  }
  { auto last = std::move(channel.sender); }
  for (auto& thread : threads) thread.join();
  // The coroutine writes `closed` and `next` on this thread, so they are read only after the join.
  runner.join();
  EXPECT_TRUE(closed);
  EXPECT_EQ(next, std::vector<std::uint32_t>(senders, per_sender));
}

// A bridge's encoding buffer, refilled and sent again and again: every
// payload arrives whole and in order, the buffer is left empty each time,
// a small payload leaves it its storage and a large one takes it along.
TEST(OutboundChannel, AnEncodingBufferSentAgainAndAgainArrivesWholeAndKeepsItsStorageForSmallPayloads) {
  asio::io_context context;
  auto channel = make_outbound_channel(asio::make_strand(context), nullptr);
  Payload buffer;
  std::vector<Payload> sent;
  for (std::uint32_t i = 0; i < 400; ++i) {
    const Payload payload = numbered_payload(1, i);
    buffer.assign(payload.begin(), payload.end());
    // Taken after `assign`, which may itself have moved the buffer to new storage.
    const std::uint8_t* storage = buffer.data();
    ASSERT_TRUE(channel.sender.send_encoded(buffer));
    EXPECT_TRUE(buffer.empty()) << "payload " << i;
    // A payload below the threshold is copied and the buffer keeps its storage; from the threshold
    // on the storage goes with the payload. Of the 400, indices 0, 97, 194, 291 and 388 are such
    // large ones.
    EXPECT_EQ(buffer.data() == storage, payload.size() < held_payload_size) << "payload " << i;
    sent.push_back(payload);
  }
  for (std::uint32_t i = 0; i < sent.size(); ++i) {
    // Everything was sent before the first take and the context never runs, so this reads the
    // queue directly, with no wakeup involved.
    auto record = channel.receiver.try_receive();
    ASSERT_TRUE(record) << "payload " << i;
    ASSERT_EQ(payload_of(*record), sent[i]) << "payload " << i;
  }
  EXPECT_FALSE(channel.receiver.try_receive());

  { OutboundReceiver gone = std::move(channel.receiver); }
  // One size for the copied way and one for the held way: with the receiver gone both sends fail,
  // and both still empty the buffer.
  for (const std::size_t size : {std::size_t{10}, held_payload_size}) {
    buffer.assign(size, 0x5a);
    EXPECT_FALSE(channel.sender.send_encoded(buffer));
    EXPECT_TRUE(buffer.empty());
  }
}

// Takes the whole outbound way without a socket: payloads into the queue, records into the batch,
// and the bytes compared with plain framing. The mix of sizes makes framed and held records follow
// one another.
TEST(WriteBatch, RecordsOfEveryKindGoOutAsTheirPayloadsFramedOneAfterAnother) {
  OutboundFrames frames;
  PayloadPool spent;
  WriteBatch batch;
  std::vector<std::uint8_t> expected;
  for (std::uint32_t i = 0; i < 2'000; ++i) {
    const Payload payload = numbered_payload(7, i);
    push(frames, payload);
    append_frame(expected, payload);
  }
  while (auto record = frames.try_pop()) ASSERT_TRUE(batch.add(std::move(*record), spent));
  EXPECT_EQ(batch.size(), expected.size());
  EXPECT_EQ(gathered(batch), expected);
  batch.clear(spent);
  frames.push_too_long();
  // A TooLong marker can't be written: the batch refuses it and stays empty.
  EXPECT_FALSE(batch.add(*frames.try_pop(), spent));
  EXPECT_EQ(batch.size(), 0u);
}

}  // namespace
}  // namespace kest::client::net
