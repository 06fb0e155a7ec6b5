#pragma once

// The settings the world lends to every tick.

#include <cstddef>
#include <cstdint>
#include <optional>

namespace kest::core {

struct SimConfig {
  // The local player's ship id; none until the world learns it.
  std::optional<std::uint64_t> local_player_id;
  // How far in the past remote ships are drawn and seen by the local player.
  std::uint64_t render_delay_ms = 200;
  // The map is the square from (0, 0) to (map_size, map_size).
  float map_size = 5000.0f;
  // The respawn_timer a dying non-drone ship gets, in seconds.
  float respawn_delay = 5.0f;
  // Workers of the tick's parallel sections: 1 (the default) the calling
  // thread only, N a pool of N, 0 a pool of one worker per processor. A
  // client's tick fits a frame on one thread, and a pool gains nothing where
  // other work shares the cores, so the pool is only ever an explicit
  // setting. Each tick uses its own config's count, so ticks with different
  // configs never change each other's pool; the result is the same for
  // every count.
  std::size_t workers = 1;

  bool operator==(const SimConfig&) const = default;
};

}  // namespace kest::core
