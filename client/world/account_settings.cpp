/*
 * Supplies the name, password and e-mail address for generated accounts. The e-mail address lives
 * in one process-wide value, while names and passwords are made anew on each call. A password
 * comes from the environment if set there, otherwise from the kernel's random source.
 */
#include "client/world/account_settings.h"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "engine/core/error_macros.h"
#include "engine/core/os.h"
#include "engine/core/utility_functions.h"

namespace kest::client::world {

namespace {

constexpr std::size_t RANDOM_PASSWORD_BYTES = 24;

// A function-local static is built on first use, so it is ready even for callers that run during
// static initialisation.
GeneratedAccountSettings& settings() {
  static GeneratedAccountSettings value;
  return value;
}

std::string random_password() {
  std::array<std::uint8_t, RANDOM_PASSWORD_BYTES> bytes{};
  std::size_t filled = 0;
  // getrandom may return fewer bytes than asked for or be interrupted by a signal, so the loop
  // continues from the filled part until all 24 are there.
  while (filled < bytes.size()) {
    const ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (got < 0 && errno == EINTR) continue;
    // Without the secure source no password can be made that others cannot guess.
    if (got < 0) godot::fatal("generated account: the system's secure random source failed");
    filled += static_cast<std::size_t>(got);
  }
  constexpr char digits[] = "0123456789abcdef";
  std::string password;
  password.reserve(bytes.size() * 2);
  for (const std::uint8_t byte : bytes) {
    // The high half of the byte comes first: 0xA7 gives "a7".
    password += digits[byte >> 4];
    password += digits[byte & 0x0F];
  }
  return password;
}

}  // namespace

const GeneratedAccountSettings& generated_account_settings() { return settings(); }

void set_generated_account_settings(GeneratedAccountSettings value) { settings() = std::move(value); }

std::string generated_account_name() {
  // Both bounds are included, which gives 90000 possible names. Repeats can occur, and
  // on_name_taken deals with them by drawing again.
  return "GUEST" + std::to_string(godot::UtilityFunctions::randi_range(10000, 99999));
}

std::string generated_account_password() {
  std::string configured = godot::OS::get_singleton()->get_environment(GUEST_PASSWORD_VARIABLE).str();
  if (!configured.empty()) return configured;
  return random_password();
}

}  // namespace kest::client::world
