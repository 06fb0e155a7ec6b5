// The engine adapter: the one header through which the library uses what the
// headless stand-in engine offers beyond Godot 4.5's own classes, methods and
// types. Everything else the library calls on the engine is Godot's API, so a
// build against the real engine changes the includes, the build and this file.
//
// What is here, and why Godot has no equivalent:
// - Fatal errors are exceptions that the stand-in catches wherever it calls
//   into the library and reports as a failed call (the engine goes on); the
//   real engine has no such exception.
// - A failed call is reported in the engine's own words ("Failed call to
//   <class>::<method>: <cause>") when the library itself refuses a call.
// - A guarded call runs library work outside an engine dispatch with that
//   same reporting of fatal errors.
// - The entry records the main thread that every engine call checks, and
//   installs the library's reporting of the fatal errors the engine catches
//   (the game core's own fatal errors translated into the engine's).
//
// Not here: the extension entry (library_entry.cpp and entry/) speaks the
// stand-in's own C entry interface; on the real engine godot-cpp's entry
// takes the place of those files.
#pragma once

#include <source_location>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/error_macros.h"
#include "engine/core/main_thread.h"

namespace kest::client::engine_adapter {

using FatalError = godot::FatalError;
using FatalErrorReporter = godot::FatalErrorReporter;
using FatalErrorTranslator = godot::FatalErrorTranslator;

// Raises the fatal error: the engine reports it as a failed call where it
// called into the library.
[[noreturn]] inline void fatal(const std::string& message,
                               std::source_location where = std::source_location::current()) {
  godot::fatal(message, where);
}

// Reports a call the library refuses, as the engine reports a failed call.
inline void report_failed_call(std::string_view class_name, std::string_view method, std::string_view cause,
                               std::source_location where = std::source_location::current()) {
  godot::internal::report_failed_call(class_name, method, cause, where);
}

// Runs `body`; a fatal error raised inside is reported with the text of
// `context()` ("KestWorld::_ready"). Answers whether the body ran to the end.
template <class Body, class Context>
bool guarded_call(Body&& body, Context&& context) {
  return godot::internal::guarded_call(std::forward<Body>(body), std::forward<Context>(context));
}

// Records the calling thread as the one every engine call must run on.
inline void set_main_thread() { godot::internal::set_main_thread(); }
inline bool is_main_thread() { return godot::internal::is_main_thread(); }

// Installs what the engine hands each fatal error it catches to (empty: its
// own default), and what turns the library's other fatal exceptions into
// the engine's; each answers the one it replaces.
inline FatalErrorReporter set_fatal_error_reporter(FatalErrorReporter reporter) {
  return godot::set_fatal_error_reporter(std::move(reporter));
}
inline FatalErrorTranslator set_fatal_error_translator(FatalErrorTranslator translator) {
  return godot::set_fatal_error_translator(std::move(translator));
}

}  // namespace kest::client::engine_adapter
