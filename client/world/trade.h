// The trade price cache (per station and good, as last reported) and the
// trade requests.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "client/world/world_record.h"
#include "protocol/records.h"

namespace kest::client::world {

using TradePricePair = std::pair<std::string, std::int64_t>;

// The (good, first price) pairs of the listings that carry a first price.
std::vector<TradePricePair> clone_trade_listings(const std::vector<protocol::TradeListing>& listings);
// Replaces every cached price of the station; a good listed twice keeps its
// later price.
void store_trade_prices(WorldRecord& world, std::uint64_t station_id, std::vector<TradePricePair> pairs);
std::int64_t trade_price(const WorldRecord& world, std::uint64_t station_id, std::string_view trade_good_id);

void request_trade_prices(WorldRecord& world, std::int64_t station_id);
void request_trade_buy(WorldRecord& world, std::int64_t station_id, std::string trade_good_id, std::int64_t quantity);
void request_trade_sell(WorldRecord& world, std::int64_t station_id, std::string trade_good_id, std::int64_t quantity);

}  // namespace kest::client::world
