#pragma once

// Broken invariants of the game core: thrown, never returned. The client maps
// them onto the engine's error output where the engine calls into the library.

#include <exception>
#include <source_location>
#include <string>
#include <utility>

namespace kest::core {

class FatalError : public std::exception {
 public:
  explicit FatalError(std::string message,
                      std::source_location where = std::source_location::current())
      : message_(std::move(message)), where_(where) {}

  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& message() const noexcept { return message_; }
  const std::source_location& where() const noexcept { return where_; }

 private:
  std::string message_;
  std::source_location where_;
};

[[noreturn]] inline void fatal(std::string message,
                               std::source_location where = std::source_location::current()) {
  throw FatalError(std::move(message), where);
}

}  // namespace kest::core
