// Writes the seed corpora of the decoder targets: one file per variant of each
// message family, every field set, and a few snapshots from empty to busy.
// Usage: make_fuzz_seeds <corpus directory>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "protocol/account_response.h"
#include "protocol/auth_request.h"
#include "protocol/client_msg.h"
#include "protocol/server_msg.h"
#include "protocol/snapshot.h"
#include "tests/support/busy_state.h"
#include "tests/support/sample_value.h"

namespace {

namespace fs = std::filesystem;
using namespace kest;

// Creates the folder on demand, so callers need not prepare the corpus tree. An existing file is
// truncated, so a second run replaces a seed instead of adding to it.
void write_seed(const fs::path& dir, const std::string& name, const std::vector<std::uint8_t>& bytes) {
  fs::create_directories(dir);
  std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

template <class Family>
void write_family(const fs::path& dir) {
  // The indices 0 to N-1 expand the comma fold into one write_seed call per alternative, in order:
  // a family of three gives variant_0, variant_1 and variant_2. A new alternative in the variant
  // therefore gets its seed without a change here.
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    (write_seed(dir, "variant_" + std::to_string(I), protocol::encode(protocol::sample_alternative<Family, I>())), ...);
  }
  (std::make_index_sequence<std::variant_size_v<Family>>{});
}

void write_snapshots(const fs::path& dir) {
  const core::GameState busy = protocol::busy_state();
  core::GameState players_only;
  players_only.players = busy.players;
  // ships and position_buffers are taken together from the same busy state, while players keeps
  // its default.
  core::GameState ships_only;
  ships_only.ships = busy.ships;
  ships_only.position_buffers = busy.position_buffers;
  write_seed(dir, "empty", protocol::encode_snapshot(core::GameState{}));
  write_seed(dir, "players", protocol::encode_snapshot(players_only));
  write_seed(dir, "ships", protocol::encode_snapshot(ships_only));
  write_seed(dir, "busy", protocol::encode_snapshot(busy));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus directory>\n", argv[0]);
    return 2;
  }
  const fs::path root = argv[1];
  // Each family needs its own subfolder: files are named by index alone, so variant_0 of one
  // family would overwrite variant_0 of another.
  write_family<protocol::ServerMsg>(root / "server_msg");
  write_family<protocol::AccountResponse>(root / "account_response");
  write_family<protocol::ClientMsg>(root / "client_msg");
  write_family<protocol::AuthRequest>(root / "auth_request");
  write_snapshots(root / "snapshot");
  return 0;
}
