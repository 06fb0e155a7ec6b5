// The queues between the main thread and the connection tasks, and the
// outbound write batch: order, hand-over of many values at once, bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "client/net/framing.h"
#include "client/net/mailbox.h"
#include "client/net/mpsc_queue.h"
#include "client/net/payload_pool.h"
#include "client/net/write_batch.h"

namespace kest::client::net {
namespace {

TEST(MpscQueue, ItemsOfEveryProducerComeOutOnceAndInTheirOrderAcrossManyBlocks) {
  constexpr int producers = 4;
  constexpr int per_producer = 20'000;
  MpscQueue<std::pair<int, int>> queue;
  std::vector<std::thread> threads;
  for (int p = 0; p < producers; ++p) {
    threads.emplace_back([&queue, p] {
      for (int i = 0; i < per_producer; ++i) queue.push({p, i});
    });
  }
  std::vector<int> next(producers, 0);
  for (int taken = 0; taken < producers * per_producer;) {
    auto item = queue.try_pop();
    if (!item) continue;
    ASSERT_EQ(item->second, next[item->first]) << "producer " << item->first;
    ++next[item->first];
    ++taken;
  }
  for (auto& thread : threads) thread.join();
  EXPECT_FALSE(queue.try_pop());
}

TEST(MpscQueue, ItemsLeftInTheQueueAreDestroyedWithIt) {
  auto counted = std::make_shared<int>(0);
  {
    MpscQueue<std::shared_ptr<int>> queue;
    for (int i = 0; i < 150; ++i) queue.push(counted);
    for (int i = 0; i < 70; ++i) ASSERT_TRUE(queue.try_pop());
    EXPECT_EQ(counted.use_count(), 81);
  }
  EXPECT_EQ(counted.use_count(), 1);
}

TEST(Mailbox, ValuesSentTogetherAndAloneArriveOneAtATimeInOrder) {
  auto mailbox = make_mailbox<int>();
  std::vector<int> together = {2, 3, 4};
  ASSERT_TRUE(mailbox.sender.send(1));
  ASSERT_TRUE(mailbox.sender.send_all(together));
  EXPECT_TRUE(together.empty());
  ASSERT_TRUE(mailbox.sender.send(5));
  std::vector<int> empty;
  ASSERT_TRUE(mailbox.sender.send_all(empty));
  std::vector<int> received;
  while (auto value = mailbox.receiver.try_receive()) received.push_back(*value);
  EXPECT_EQ(received, (std::vector<int>{1, 2, 3, 4, 5}));
}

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

TEST(Mailbox, SendsFailOnceTheReceiverIsGone) {
  auto mailbox = make_mailbox<int>();
  { auto gone = std::move(mailbox.receiver); }
  std::vector<int> values = {1};
  EXPECT_FALSE(mailbox.sender.send(1));
  EXPECT_FALSE(mailbox.sender.send_all(values));
  EXPECT_TRUE(values.empty());
}

std::vector<std::uint8_t> gathered(WriteBatch& batch) {
  std::vector<std::uint8_t> bytes;
  for (const auto& buffer : batch.buffers()) {
    const auto* data = static_cast<const std::uint8_t*>(buffer.data());
    bytes.insert(bytes.end(), data, data + buffer.size());
  }
  return bytes;
}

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
  EXPECT_EQ(batch.size(), expected.size());
  EXPECT_EQ(gathered(batch), expected);
  batch.clear(spent);
  EXPECT_EQ(batch.size(), 0u);
  EXPECT_TRUE(gathered(batch).empty());
  ASSERT_TRUE(batch.add(Payload{9}, spent));
  EXPECT_EQ(gathered(batch), (std::vector<std::uint8_t>{0, 0, 0, 1, 9}));
}

TEST(WriteBatch, APayloadAboveTheLimitIsRefusedAndAddsNothing) {
  PayloadPool spent;
  WriteBatch batch;
  ASSERT_TRUE(batch.add(Payload{1}, spent));
  EXPECT_FALSE(batch.add(Payload(max_frame_payload + 1), spent));
  EXPECT_EQ(gathered(batch), (std::vector<std::uint8_t>{0, 0, 0, 1, 1}));
  EXPECT_TRUE(batch.add(Payload(max_frame_payload), spent));
  EXPECT_EQ(batch.size(), 5 + frame_header_size + max_frame_payload);
}

TEST(PayloadPool, ReusesAGivenBufferOnlyForAPayloadItFits) {
  PayloadPool pool;
  Payload given(4'096, 7);
  const std::uint8_t* storage = given.data();
  pool.give(std::move(given));
  EXPECT_NE(pool.take(10).data(), storage);  // too big for 10 bytes: kept for later
  Payload taken = pool.take(3'000);
  EXPECT_EQ(taken.size(), 3'000u);
  EXPECT_EQ(taken.data(), storage);
  EXPECT_EQ(pool.take(3'000).capacity(), 3'000u);  // no spare left
}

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

}  // namespace
}  // namespace kest::client::net
