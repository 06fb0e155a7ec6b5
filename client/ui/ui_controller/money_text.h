// How the docked tabs write an amount of money: "$" and the amount with its
// thousands grouped ("$1,234,567").
#pragma once

#include <cstdint>
#include <string>

#include "client/hud/hud_text.h"

namespace kest::client::ui {

inline std::string money_text(std::int64_t amount) { return "$" + hud::grouped_thousands(amount); }

}  // namespace kest::client::ui
