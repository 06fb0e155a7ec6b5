#pragma once

// The order-preserving parallel map over an index range: the callback runs
// once per index, possibly on several threads at once, and the results come
// back in index order. The result is the same for every worker count.
//
// The worker count is passed with every call, so callers with different
// settings (two worlds, a test beside a world) never change each other's
// pool: 1 runs the map serially on the calling thread, N on a pool of N
// workers (the calling thread among them), 0 on the default pool of one
// worker per processor.

#include <cstddef>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace kest::core {

// A body over the sub-range [begin, end), called through a plain pointer so
// that a parallel section costs no allocation and no indirect call per
// index.
struct RangeBody {
  void (*run)(const void* body, std::size_t begin, std::size_t end) = nullptr;
  const void* body = nullptr;

  void operator()(std::size_t begin, std::size_t end) const { run(body, begin, end); }
};

// The workers of the default pool: one per processor.
std::size_t default_workers();

// Runs `body` over a few contiguous sub-ranges per worker that together
// cover [0, count) once, on `workers` workers, and returns when all have
// finished. An exception from the body is rethrown here.
void for_each_range(std::size_t count, RangeBody body, std::size_t workers);

// The same with a callable taking (begin, end).
template <class Body>
void for_each_range(std::size_t count, const Body& body, std::size_t workers) {
  for_each_range(count,
                 RangeBody{[](const void* erased, std::size_t begin, std::size_t end) {
                             (*static_cast<const Body*>(erased))(begin, end);
                           },
                           &body},
                 workers);
}

// Runs body(i) for every i in [0, count) on `workers` workers.
template <class Body>
void for_each_index(std::size_t count, const Body& body, std::size_t workers) {
  for_each_range(
      count,
      [&body](std::size_t begin, std::size_t end) {
        for (std::size_t index = begin; index != end; ++index) body(index);
      },
      workers);
}

template <class Callback>
auto parallel_map(std::size_t count, Callback&& callback, std::size_t workers)
    -> std::vector<std::invoke_result_t<Callback&, std::size_t>> {
  using Result = std::invoke_result_t<Callback&, std::size_t>;
  std::vector<std::optional<Result>> slots(count);
  for_each_index(
      count, [&](std::size_t index) { slots[index].emplace(callback(index)); }, workers);
  std::vector<Result> results;
  results.reserve(count);
  for (auto& slot : slots) results.push_back(std::move(*slot));
  return results;
}

}  // namespace kest::core
