// How the docked tabs write an amount of money: "$" and the amount with its
// thousands grouped ("$1,234,567").
#pragma once

#include <cstdint>
#include <string>

#include "client/ui/ui_controller/screen_controls.h"

namespace kest::client::ui {

inline std::string money_text(std::int64_t amount) { return "$" + format_thousands(amount).str(); }

}  // namespace kest::client::ui
