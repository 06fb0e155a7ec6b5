/*
 * Supplies a new guest name per call, with a password and e-mail that do not depend on the name.
 */
#include "client/ui/generated_account.h"

#include "client/engine_text.h"
#include "client/world/account_settings.h"
#include "engine/core/os.h"
#include "engine/core/utility_functions.h"

namespace kest::client::ui {

std::string guest_account_name() {
  // Both bounds are included, giving 90000 possible names; nothing here checks whether one is
  // taken.
  return "GUEST" + std::to_string(godot::UtilityFunctions::randi_range(10000, 99999));
}

std::string generated_account_password() {
  std::string configured = to_text(godot::OS::get_singleton()->get_environment(GUEST_PASSWORD_VARIABLE));
  if (!configured.empty()) return configured;
  return world::generated_account_settings().password;
}

const std::string& generated_account_email() { return world::generated_account_settings().email; }

}  // namespace kest::client::ui
