/*
 * Times clock requests by frame time and stamps each with the client's ticks; replies are measured
 * against that same clock.
 */
#include "client/net/clock_sync.h"

#include "client/net/bridge_links.h"
#include "engine/core/time.h"

namespace kest::client::net {

namespace {

std::uint64_t now_ms() { return godot::Time::get_singleton()->get_ticks_msec(); }

}  // namespace

void KestClockSync::_process(double delta) {
  ping_timer_ -= static_cast<float>(delta);
  if (ping_timer_ > 0.0f) return;
  // Restarted before the lookup, so a missing bridge means another try after the full interval,
  // not every frame.
  ping_timer_ = request_interval_s;
  const std::uint64_t t0 = now_ms();
  if (KestGameBridge* bridge = find_game_bridge(*this)) bridge->send(protocol::client_msg::ClockRequest{t0});
}

void KestClockSync::add_sample(std::uint64_t client_time, std::int64_t server_time) {
  samples_.add(client_time, server_time, now_ms());
}

}  // namespace kest::client::net
