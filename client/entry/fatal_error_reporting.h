// Where the library's fatal errors are reported: those of the main thread on
// the engine's error output, those of any other thread on standard error (the
// engine must not be called there). The game core's fatal errors are
// reported as the engine's own wherever the engine calls in.
#pragma once

#include <exception>
#include <optional>
#include <string_view>

#include "client/engine_adapter.h"

namespace kest::client {

void report_fatal_error(const engine_adapter::FatalError& error, std::string_view context);

// The engine's fatal error for a caught kest::core::FatalError, with its
// message and source location; nothing for any other exception.
std::optional<engine_adapter::FatalError> translate_core_fatal_error(const std::exception_ptr& exception);

// Makes the engine hand every fatal error it catches to report_fatal_error,
// the core's included.
void install_fatal_error_reporting();
// Gives the engine back its own reporter and drops the translation.
void remove_fatal_error_reporting();

}  // namespace kest::client
