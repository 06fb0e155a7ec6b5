// KestClockSync: the engine node (autoload "ClockSync") that measures how far
// the zone server's clock runs ahead of the client's. Every 2.0 seconds it
// sends a clock request through the game bridge; the world hands it each
// reply. A new zone connection starts it afresh, so a previous server's
// clock never skews the new one.
#pragma once

#include <cstdint>

#include "client/net/clock_samples.h"
#include "client/world/bridge_seams.h"
#include "engine/scene/node.h"

namespace kest::client::net {

class KestClockSync : public godot::Node, public world::ZoneClock {
  GDCLASS(KestClockSync, godot::Node)

 public:
  static constexpr float request_interval_s = 2.0f;

  KestClockSync() = default;

  void _process(double delta) override;

  // One clock reply: the echoed client time and the server's time.
  void add_sample(std::uint64_t client_time, std::int64_t server_time) override;
  // Drops every sample: the published values are 0 until the next reply.
  void restart() { samples_.clear(); }

  std::int64_t median_offset_ms() const override { return samples_.median_offset(); }
  double mean_round_trip_ms() const override { return samples_.mean_rtt(); }
  const ClockSamples& samples() const { return samples_; }

 protected:
  static void _bind_methods() {}

 private:
  float ping_timer_ = 0.0f;
  ClockSamples samples_;
};

}  // namespace kest::client::net
