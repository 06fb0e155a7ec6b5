// The name and password of a generated account: the guest login of the main
// menu and the test mode of the UI controller both create such accounts and
// must agree on the password. The password is a setting: the environment
// variable KEST_GUEST_PASSWORD, read through the engine's OS singleton, and
// the built-in default of the account settings while it is unset or empty.
// It is never written to the log.
#pragma once

#include <string>

namespace kest::client::ui {

inline constexpr const char* GUEST_PASSWORD_VARIABLE = "KEST_GUEST_PASSWORD";

// "GUEST" and a number from 10000 to 99999 drawn with the engine's random
// utility (seedable by tests).
std::string guest_account_name();
std::string generated_account_password();
// The fixed e-mail address of every generated account's sign-up.
const std::string& generated_account_email();

}  // namespace kest::client::ui
