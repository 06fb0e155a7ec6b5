/*
 * Holds the process-wide reporter and translator for fatal errors, and raises and reports those
 * errors. An error caught by guarded_call goes to report_fatal_error, after translate_exception
 * has converted it if it was of another type. From there the installed reporter decides where it
 * is written.
 */
#include <string>

#include "engine/core/error_macros.h"

namespace godot {

namespace {

void default_reporter(const FatalError& error, std::string_view context) {
  internal::log_line(LogKind::ERROR, "Failed call to " + std::string(context) + ": " + error.what(),
                     error.where().function_name(), error.where().file_name(),
                     static_cast<int32_t>(error.where().line()));
}

FatalErrorReporter& installed_reporter() {
  static FatalErrorReporter* reporter = new FatalErrorReporter(&default_reporter);
  return *reporter;
}

FatalErrorTranslator& installed_translator() {
  static FatalErrorTranslator* translator = new FatalErrorTranslator();
  return *translator;
}

}  // namespace

void fatal(const std::string& message, std::source_location where) { throw FatalError(message, where); }

FatalErrorReporter set_fatal_error_reporter(FatalErrorReporter reporter) {
  // Moving out leaves the slot in an unspecified state, so the assignment below must follow at
  // once. An empty argument becomes the default, which means report_fatal_error always finds
  // something to call.
  FatalErrorReporter previous = std::move(installed_reporter());
  installed_reporter() = reporter ? std::move(reporter) : FatalErrorReporter(&default_reporter);
  return previous;
}

FatalErrorTranslator set_fatal_error_translator(FatalErrorTranslator translator) {
  FatalErrorTranslator previous = std::move(installed_translator());
  // Unlike the reporter, this slot may be left empty; translate_exception tests for that.
  installed_translator() = std::move(translator);
  return previous;
}

namespace internal {

std::optional<FatalError> translate_exception(const std::exception_ptr& exception) {
  // Copied so that a translator may install another one while it runs.
  const FatalErrorTranslator translator = installed_translator();
  if (!translator) return std::nullopt;
  return translator(exception);
}

void report_fatal_error(const FatalError& error, std::string_view context) {
  // A copy: the reporter may replace itself while it runs.
  const FatalErrorReporter reporter = installed_reporter();
  reporter(error, context);
}

// Writes straight to the log, so an installed reporter does not see these failures.
void report_failed_call(std::string_view class_name, std::string_view method, std::string_view cause,
                        std::source_location where) {
  std::string text = "Failed call to ";
  text += class_name;
  text += "::";
  text += method;
  text += ": ";
  text += cause;
  log_line(LogKind::ERROR, text, where.function_name(), where.file_name(), static_cast<int32_t>(where.line()));
}

}  // namespace internal

}  // namespace godot
