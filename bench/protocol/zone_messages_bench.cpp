// Encoding and decoding a stream of typical zone messages in both directions
// (positions, gun and missile fire, hits, chat), beside a plain copy of the
// same payloads in the same run.

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "protocol/client_msg.h"
#include "protocol/server_msg.h"

namespace {

using namespace kest;
using namespace kest::protocol;
using core::BaseId;
using core::BaseOwner;
using core::CombatId;

// A second of one busy player's traffic: mostly positions, then shots, hits
// and a chat line.
std::vector<ClientMsg> client_stream() {
  // The stream holds 286 messages: 200 positions, 50 shots (every 4th step), 25 hits (every 8th),
  // 10 missiles (every 20th) and the closing chat line. Step 0 meets every condition, so it adds
  // one of each of the first four kinds.
  std::vector<ClientMsg> stream;
  for (std::uint32_t i = 0; i < 200; ++i) {
    const float t = static_cast<float>(i);
    // Position values change with the step, so the messages differ: over the 200 steps x climbs
    // from 1200 to 1399 while y falls from 800 to 601. The single drone entry makes the codec
    // handle a non-empty list, unlike the server's positions.
    stream.push_back(client_msg::Position{.player_id = 4242,
                                          .x = 1200.0f + t,
                                          .y = 800.0f - t,
                                          .heading = 0.01f * t,
                                          .velocity = 150.0f,
                                          .keys = "SUL",
                                          .cloak = "",
                                          .timestamp = 5'000'000 + 50 * i,
                                          .drones = {{1.0f, 2.0f, 0.5f, 100.0f}}});
    if (i % 4 == 0) {
      stream.push_back(client_msg::GunFired{.player_id = 4242,
                                            .x = 1200.0f,
                                            .y = 800.0f,
                                            .velocity = 600.0f,
                                            .rotation = 0.5f,
                                            .gun_type = "laser",
                                            .fire_id = BaseId{BaseOwner::Player{4242}, i},
                                            .timestamp = 5'000'000 + 50 * i});
    }
    // Multiples of 8 are also multiples of 4, so the hit carries the fire_id of the shot pushed
    // just before it.
    if (i % 8 == 0) {
      stream.push_back(client_msg::GunHit{
          .shooter = CombatId::Player{4242},
          .fire_id = BaseId{BaseOwner::Player{4242}, i},
          .hit = {.target = CombatId::Ai{77}, .hit_shield = true, .shield_hp = 40.0f, .structure_hp = 100.0f}});
    }
    if (i % 20 == 0) {
      stream.push_back(client_msg::MissileFired{
          .player_id = 4242, .missile_type = "seek2", .fire_id = BaseId{BaseOwner::Player{4242}, i}, .target_id = 77});
    }
  }
  stream.push_back(
      client_msg::Chat{.channel = chat_channel::Global{}, .message = "anyone selling shield3 near the gate?"});
  return stream;
}

// What the zone server sends back for the same second, for twenty ships.
std::vector<ServerMsg> server_stream() {
  // The stream holds 901 messages: 800 positions, 50 shots each followed by its hit, and the
  // closing chat line.
  std::vector<ServerMsg> stream;
  for (std::uint32_t i = 0; i < 200; ++i) {
    for (std::uint64_t ship = 0; ship < 4; ++ship) {
      // i * 4 + ship counts from 0 to 799 across both loops, so the ids go round 100 to 119 and
      // each ship reports 40 times. At i = 5 and ship 0 the sum is 20, which wraps back to id 100.
      stream.push_back(server_msg::Position{.player_id = 100 + (i * 4 + ship) % 20,
                                            .x = 1000.0f + static_cast<float>(i),
                                            .y = 700.0f,
                                            .heading = 1.5f,
                                            .velocity = 140.0f,
                                            .keys = "SU",
                                            .cloak = "",
                                            .timestamp = 5'000'000 + 50 * i,
                                            .drones = {}});
    }
    if (i % 4 == 0) {
      stream.push_back(server_msg::GunFired{.shooter = CombatId::Player{101},
                                            .x = 1000.0f,
                                            .y = 700.0f,
                                            .velocity = 600.0f,
                                            .heading = 1.5f,
                                            .gun_def_id = "ion_blast",
                                            .fire_id = BaseId{BaseOwner::Player{101}, i},
                                            .timestamp = 5'000'000,
                                            .is_turret = false});
      stream.push_back(server_msg::GunHit{
          .shooter = CombatId::Player{101},
          .fire_id = BaseId{BaseOwner::Player{101}, i},
          .hit = {.target = CombatId::Player{4242}, .hit_shield = true, .shield_hp = 35.0f, .structure_hp = 100.0f}});
    }
  }
  stream.push_back(
      server_msg::Chat{.sender_id = 101, .channel = chat_channel::Team{}, .text = "regroup at the station"});
  return stream;
}

template <class Message>
std::vector<std::vector<std::uint8_t>> encode_all(const std::vector<Message>& stream) {
  // Each message keeps a buffer of its own, in stream order, so the decode loop can take one whole
  // message at a time without any framing.
  std::vector<std::vector<std::uint8_t>> payloads;
  for (const auto& message : stream) payloads.push_back(encode(message));
  return payloads;
}

std::size_t total_bytes(const std::vector<std::vector<std::uint8_t>>& payloads) {
  std::size_t total = 0;
  for (const auto& p : payloads) total += p.size();
  return total;
}

// One iteration covers the whole stream, so both totals multiply by the iteration count: a pass
// over the client stream counts as 286 items. Call it after the timed loop, when that count is
// final.
void report(benchmark::State& state, const std::vector<std::vector<std::uint8_t>>& payloads) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * total_bytes(payloads)));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * payloads.size()));
}

// Message is deduced from the return type of make_stream, so one template serves both directions.
// The stream is built before the loop and stays out of the timing.
template <class Message>
void BM_Encode(benchmark::State& state, std::vector<Message> (*make_stream)()) {
  const auto stream = make_stream();
  for (auto _ : state) {
    for (const auto& message : stream) {
      // The result is made and destroyed inside the loop, so the time includes both as well as the
      // encoding.
      auto bytes = encode(message);
      benchmark::DoNotOptimize(bytes);
    }
  }
  // The loop keeps no results, so the stream is encoded once more for its sizes; the timer has
  // already stopped by then.
  report(state, encode_all(stream));
}

// Decode is a separate parameter because the two directions use different decoder functions. The
// payloads come from encode_all before timing starts, so the decoder sees only what this encoder
// writes.
template <class Message, class Decode>
void BM_Decode(benchmark::State& state, std::vector<Message> (*make_stream)(), Decode decode) {
  const auto payloads = encode_all(make_stream());
  for (auto _ : state) {
    for (const auto& payload : payloads) {
      auto decoded = decode(payload);
      benchmark::DoNotOptimize(decoded);
    }
  }
  report(state, payloads);
}

// The floor: copying each payload into a fresh buffer, as a channel does.
template <class Message>
void BM_Memcpy(benchmark::State& state, std::vector<Message> (*make_stream)()) {
  // These are the same payloads BM_Decode reads for that stream, so the bytes per second of the
  // two can be compared directly.
  const auto payloads = encode_all(make_stream());
  for (auto _ : state) {
    for (const auto& payload : payloads) {
      // The constructor zero-fills the buffer before the copy, so the floor covers allocating,
      // clearing, copying and freeing for each message.
      std::vector<std::uint8_t> copy(payload.size());
      std::memcpy(copy.data(), payload.data(), payload.size());
      benchmark::DoNotOptimize(copy);
    }
  }
  report(state, payloads);
}

// The second argument becomes part of the benchmark's name, as in BM_Encode/client_msgs, and the
// rest are passed to the function after the state. Each stream runs through encode, decode and
// copy in turn.
BENCHMARK_CAPTURE(BM_Encode, client_msgs, client_stream);
BENCHMARK_CAPTURE(BM_Decode, client_msgs, client_stream, decode_client_msg);
BENCHMARK_CAPTURE(BM_Memcpy, client_msgs, client_stream);
BENCHMARK_CAPTURE(BM_Encode, server_msgs, server_stream);
BENCHMARK_CAPTURE(BM_Decode, server_msgs, server_stream, decode_server_msg);
BENCHMARK_CAPTURE(BM_Memcpy, server_msgs, server_stream);

}  // namespace

BENCHMARK_MAIN();
