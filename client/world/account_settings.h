// Settings shared by every place that creates a generated (guest or test)
// account: the password such accounts get and the e-mail address their
// sign-ups carry. One value each for the whole process; the defaults serve
// the demo project and the tests, a deployment sets its own before start-up.
#pragma once

#include <string>

namespace kest::client::world {

struct GeneratedAccountSettings {
  std::string password = "kest-guest";
  std::string email = "guest@kest.invalid";
};

const GeneratedAccountSettings& generated_account_settings();
void set_generated_account_settings(GeneratedAccountSettings settings);

}  // namespace kest::client::world
