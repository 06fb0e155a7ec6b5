// How KestWorld's readers answer about an entity that is not there (an
// unknown id, an index past the end, an empty hangar slot): with the
// reading's neutral value (0, 0.0, false or empty), as the game's scripts
// expect, never with an error.
#pragma once

#include <functional>
#include <type_traits>

namespace kest::client::world {

// `read` (a callable or a pointer to a data member) of `*record`, or the
// neutral value of its result when `record` is null.
template <class Record, class Read>
auto read_or_neutral(const Record* record, Read read) {
  using Result = std::remove_cvref_t<std::invoke_result_t<Read, const Record&>>;
  return record != nullptr ? Result(std::invoke(read, *record)) : Result{};
}

}  // namespace kest::client::world
