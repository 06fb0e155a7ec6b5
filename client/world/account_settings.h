// Settings and makers shared by every place that creates a generated (guest
// or test) account: its name, its password and the e-mail address its
// sign-up carries. The e-mail address is one value for the whole process;
// the default serves the demo project and the tests, a deployment sets its
// own before start-up. The password is never shared: it is the setting
// KEST_GUEST_PASSWORD (read through the engine's OS singleton), and while
// that is unset or empty every account gets its own random password from the
// system's secure random source, so that no one can log in to another's
// guest account. Passwords are never written to the log.
#pragma once

#include <string>

namespace kest::client::world {

inline constexpr const char* GUEST_PASSWORD_VARIABLE = "KEST_GUEST_PASSWORD";

struct GeneratedAccountSettings {
  std::string email = "guest@kest.invalid";
};

const GeneratedAccountSettings& generated_account_settings();
void set_generated_account_settings(GeneratedAccountSettings settings);

// "GUEST" and a number from 10000 to 99999 drawn with the engine's random
// utility (seedable by tests).
std::string generated_account_name();
// The configured password, else 24 random bytes written as 48 hex digits.
std::string generated_account_password();

}  // namespace kest::client::world
