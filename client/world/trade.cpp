/*
 * Keeps the per-station price cache and queues trade requests. Listings are first reduced to
 * pairs, which then replace the station's cached prices; lookups read only that cache. The request
 * functions just append to the world's queue and change no price.
 */
#include "client/world/trade.h"

namespace kest::client::world {

std::vector<TradePricePair> clone_trade_listings(const std::vector<protocol::TradeListing>& listings) {
  std::vector<TradePricePair> pairs;
  for (const protocol::TradeListing& listing : listings) {
    // A listing without a price is left out, so it later reads as not cached.
    if (listing.price.has_value()) pairs.emplace_back(listing.good, *listing.price);
  }
  return pairs;
}

void store_trade_prices(WorldRecord& world, std::uint64_t station_id, std::vector<TradePricePair> pairs) {
  auto& prices = world.trade_prices;
  // Keys sort by station first, so its prices form one run. Erasing the run before inserting drops
  // goods absent from the new list; an empty list clears the station.
  auto entry = prices.lower_bound(TradePriceKey{station_id, std::string()});
  while (entry != prices.end() && entry->first.first == station_id) entry = prices.erase(entry);
  for (auto& [good, price] : pairs) prices.insert_or_assign(TradePriceKey{station_id, std::move(good)}, price);
}

std::int64_t trade_price(const WorldRecord& world, std::uint64_t station_id, std::string_view trade_good_id) {
  const auto found = world.trade_prices.find(TradePriceKey{station_id, std::string(trade_good_id)});
  // Gives 0 for a good with no cached price, the same as for a cached price of 0.
  return found == world.trade_prices.end() ? 0 : found->second;
}

void request_trade_prices(WorldRecord& world, std::int64_t station_id) {
  world.requests.emplace_back(world_request::TradePrices{static_cast<std::uint64_t>(station_id)});
}

void request_trade_buy(WorldRecord& world, std::int64_t station_id, std::string trade_good_id, std::int64_t quantity) {
  world.requests.emplace_back(world_request::TradeBuy{static_cast<std::uint64_t>(station_id), std::move(trade_good_id),
                                                      static_cast<std::uint32_t>(quantity)});
}

void request_trade_sell(WorldRecord& world, std::int64_t station_id, std::string trade_good_id, std::int64_t quantity) {
  world.requests.emplace_back(world_request::TradeSell{static_cast<std::uint64_t>(station_id), std::move(trade_good_id),
                                                       static_cast<std::uint32_t>(quantity)});
}

}  // namespace kest::client::world
