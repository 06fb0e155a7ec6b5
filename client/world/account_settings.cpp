#include "client/world/account_settings.h"

#include <utility>

namespace kest::client::world {

namespace {
GeneratedAccountSettings& settings() {
  static GeneratedAccountSettings value;
  return value;
}
}  // namespace

const GeneratedAccountSettings& generated_account_settings() { return settings(); }

void set_generated_account_settings(GeneratedAccountSettings value) { settings() = std::move(value); }

}  // namespace kest::client::world
