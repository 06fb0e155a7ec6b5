/*
 * Computes balances and sale proceeds, moving to unsigned 64-bit values where prices are involved
 * and checking the range before returning to signed.
 */
#include "client/trade/trade_credits.h"

#include <limits>

#include "client/hud/hud_text.h"
#include "core/util/exact_math.h"

namespace kest::client::trade {

namespace {

constexpr auto MOST_CREDITS = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());

}  // namespace

std::optional<int64_t> credits_after_purchase(int64_t credits, uint64_t price) {
  // The sign is tested first because the cast would turn -1 into the largest unsigned value, which
  // covers any price.
  if (credits < 0 || static_cast<uint64_t>(credits) < price) return std::nullopt;
  return static_cast<int64_t>(static_cast<uint64_t>(credits) - price);
}

int64_t add_credits(int64_t credits, int64_t amount) { return core::saturating_add(credits, amount); }

int64_t sale_proceeds(uint64_t unit_price, int32_t units) {
  if (units <= 0) return 0;
  uint64_t proceeds = 0;
  // Two limits apply: a unit price of 2^62 times 2 units is 2^63, which fits the unsigned type but
  // exceeds the signed maximum by one, so it is capped.
  if (__builtin_mul_overflow(unit_price, static_cast<uint64_t>(units), &proceeds) || proceeds > MOST_CREDITS) {
    return std::numeric_limits<int64_t>::max();
  }
  return static_cast<int64_t>(proceeds);
}

std::string format_credits(int64_t value) { return hud::grouped_thousands(value); }

std::string credits_text(int64_t credits) { return format_credits(credits) + " cr"; }

}  // namespace kest::client::trade
