/*
 * Turns fatal errors into one message and chooses its output by the calling thread; install and
 * remove connect these functions to the engine adapter and disconnect them.
 */
#include "client/entry/fatal_error_reporting.h"

#include <string>

#include "client/entry/interface_table.h"
#include "core/util/fatal.h"

namespace kest::client {

void report_fatal_error(const engine_adapter::FatalError& error, std::string_view context) {
  std::string message = "Fatal error";
  // With the context "load" the text starts "Fatal error in load: "; with none it starts "Fatal
  // error: ".
  if (!context.empty()) message += " in " + std::string(context);
  message += ": ";
  message += error.what();
  if (engine_adapter::is_main_thread()) {
    report_engine_error(message, error.where());
  } else {
    write_standard_error(message, error.where());
  }
}

std::optional<engine_adapter::FatalError> translate_core_fatal_error(const std::exception_ptr& exception) {
  try {
    // Rethrowing lets the catch clauses sort the exception by type; the pointer must not be null.
    std::rethrow_exception(exception);
  } catch (const core::FatalError& error) {
    return engine_adapter::FatalError(error.message(), error.where());
  } catch (...) {
    return std::nullopt;
  }
}

void install_fatal_error_reporting() {
  engine_adapter::set_fatal_error_reporter(&report_fatal_error);
  engine_adapter::set_fatal_error_translator(&translate_core_fatal_error);
}

void remove_fatal_error_reporting() {
  engine_adapter::set_fatal_error_reporter({});
  engine_adapter::set_fatal_error_translator({});
}

}  // namespace kest::client
