#include "client/net/clock_sync.h"

#include "client/net/bridge_links.h"
#include "client/world/autoload_links.h"
#include "engine/core/time.h"

namespace kest::client::net {

namespace {

std::uint64_t now_ms() { return godot::Time::get_singleton()->get_ticks_msec(); }

// The world forwards the zone server's clock replies through this seam.
void add_from_world(godot::Node& node, std::uint64_t client_time, std::int64_t server_time) {
  if (auto* clock = godot::Object::cast_to<KestClockSync>(&node)) clock->add_sample(client_time, server_time);
}
[[maybe_unused]] const bool world_add_installed = (world::install_clock_sample_add(&add_from_world), true);

}  // namespace

void KestClockSync::_process(double delta) {
  ping_timer_ -= static_cast<float>(delta);
  if (ping_timer_ > 0.0f) return;
  ping_timer_ = request_interval_s;
  const std::uint64_t t0 = now_ms();
  if (KestGameBridge* bridge = find_game_bridge(*this)) bridge->send(protocol::client_msg::ClockRequest{t0});
}

void KestClockSync::add_sample(std::uint64_t client_time, std::int64_t server_time) {
  samples_.add(client_time, server_time, now_ms());
}

}  // namespace kest::client::net
