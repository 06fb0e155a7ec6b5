#pragma once

// The order-preserving parallel map over an index range: the callback runs
// once per index, possibly on several threads at once, and the results come
// back in index order. The result is the same for every worker count.

#include <cstddef>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace kest::core {

// Worker count of later maps on every thread: 1 runs them serially on the
// calling thread, N on a pool of N workers, 0 (the start value) on the
// default pool of one worker per processor.
void set_parallel_workers(std::size_t workers);
std::size_t parallel_workers();

// Runs body(i) for every i in [0, count) with the configured workers and
// returns when all have finished. An exception from a body is rethrown here.
void for_each_index(std::size_t count, const std::function<void(std::size_t)>& body);

template <class Callback>
auto parallel_map(std::size_t count, Callback&& callback)
    -> std::vector<std::invoke_result_t<Callback&, std::size_t>> {
  using Result = std::invoke_result_t<Callback&, std::size_t>;
  std::vector<std::optional<Result>> slots(count);
  for_each_index(count, [&](std::size_t index) { slots[index].emplace(callback(index)); });
  std::vector<Result> results;
  results.reserve(count);
  for (auto& slot : slots) results.push_back(std::move(*slot));
  return results;
}

}  // namespace kest::core
