// The factory of scenarios by id.
#pragma once

#include <memory>
#include <string_view>

#include "client/e2e/scenario.h"

namespace kest::client::e2e {

// A new scenario in its initial state for one of the thirteen ids (compared
// byte for byte); none for any other text.
std::unique_ptr<Scenario> create_scenario(std::string_view scenario_id);

}  // namespace kest::client::e2e
