// Where the library's fatal errors are reported: those of the main thread on
// the engine's error output, those of any other thread on standard error (the
// engine must not be called there).
#pragma once

#include <string_view>

#include "engine/core/error_macros.h"

namespace kest::client {

void report_fatal_error(const godot::FatalError& error, std::string_view context);

// Makes the engine hand every fatal error it catches to report_fatal_error.
void install_fatal_error_reporting();
// Gives the engine back its own reporter.
void remove_fatal_error_reporting();

}  // namespace kest::client
