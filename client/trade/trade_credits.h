// The money arithmetic of the trade panels. Credits are a signed 64-bit
// count that saturates at its limits instead of wrapping, so no sum or
// product can turn a fortune into a debt or the reverse.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kest::client::trade {

// The credits after a purchase at `price`, or none when they are short of it
// (credits equal to the price are enough).
std::optional<int64_t> credits_after_purchase(int64_t credits, uint64_t price);
// `credits` grown by `amount` (lowered for a negative amount), saturating.
int64_t add_credits(int64_t credits, int64_t amount);
// What `units` units at `unit_price` fetch: 0 for no units, saturating at
// the largest credit count.
int64_t sale_proceeds(uint64_t unit_price, int32_t units);

// "," between groups of three digits, "-" in front of a negative value.
std::string format_credits(int64_t value);
// The credits label: format_credits followed by " cr".
std::string credits_text(int64_t credits);

}  // namespace kest::client::trade
