#pragma once

// Shared by the definition tests: one registry of the compiled-in tables and
// the check that an operation stops with a given fatal error.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/def/registry.h"
#include "core/util/fatal.h"

namespace kest::core {

inline const DefRegistry& registry() {
  static const DefRegistry instance;
  return instance;
}

inline void expect_fatal(const std::function<void()>& operation, const std::string& message) {
  try {
    operation();
    ADD_FAILURE() << "no fatal error, expected \"" << message << "\"";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.message(), message);
  }
}

inline void expect_invalid_id(const std::function<void()>& operation) {
  expect_fatal(operation, "Invalid definition ID.");
}

}  // namespace kest::core
