// Fatal errors (broken invariants) and the engine's error-reporting macros.
//
// A FatalError is an exception carrying its message and where it was raised.
// The engine catches it wherever it calls into library code (bound methods,
// virtual callbacks, signal and Callable dispatch, property accessors, create
// callbacks) and reports it as a failed call; the engine then goes on. A
// library whose own layers raise fatal errors of another type installs a
// translator, so those are reported the same way; any other exception is not
// the engine's to judge and passes on.
#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <source_location>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/logging.h"

namespace godot {

class FatalError : public std::runtime_error {
 public:
  FatalError(const std::string& message, std::source_location where) : std::runtime_error(message), where_(where) {}
  const std::source_location& where() const { return where_; }

 private:
  std::source_location where_;
};

// Raises the fatal error.
[[noreturn]] void fatal(const std::string& message, std::source_location where = std::source_location::current());

// Receives a fatal error the engine caught; `context` names the failed call
// ("KestWorld::_ready"). The default writes it on the engine's error output.
using FatalErrorReporter = std::function<void(const FatalError& error, std::string_view context)>;
// Installs `reporter` (empty: the default) and answers the one it replaces.
FatalErrorReporter set_fatal_error_reporter(FatalErrorReporter reporter);

// Answers the FatalError that a caught exception of another type stands for,
// or nothing when it stands for none.
using FatalErrorTranslator = std::function<std::optional<FatalError>(const std::exception_ptr& exception)>;
// Installs `translator` (empty: none) and answers the one it replaces.
FatalErrorTranslator set_fatal_error_translator(FatalErrorTranslator translator);

namespace internal {
// Hands a caught fatal error to the installed reporter.
void report_fatal_error(const FatalError& error, std::string_view context);
// The installed translator's answer for `exception`.
std::optional<FatalError> translate_exception(const std::exception_ptr& exception);
// Writes "Failed call to <class>::<method>: <cause>" on the error output.
void report_failed_call(std::string_view class_name, std::string_view method, std::string_view cause,
                        std::source_location where = std::source_location::current());
// Runs `body`; a fatal error raised inside (the engine's own or one the
// translator recognises) is reported with the text of `context()`
// ("KestWorld::_ready"). Answers whether the body ran to the end.
template <class Body, class Context>
bool guarded_call(Body&& body, Context&& context) {
  try {
    body();
    return true;
  } catch (const FatalError& error) {
    report_fatal_error(error, context());
    return false;
  } catch (...) {
    const std::optional<FatalError> translated = translate_exception(std::current_exception());
    if (!translated) throw;
    report_fatal_error(*translated, context());
    return false;
  }
}
}  // namespace internal

}  // namespace godot

#define KEST_FATAL(m_message) ::godot::fatal(m_message)
#define CRASH_NOW_MSG(m_message) ::godot::fatal(m_message)
#define CRASH_COND_MSG(m_cond, m_message)  \
  do {                                     \
    if (m_cond) ::godot::fatal(m_message); \
  } while (false)

#define GODOT_ERROR_HERE(m_kind, m_message) \
  ::godot::internal::log_line(m_kind, m_message, __FUNCTION__, __FILE__, __LINE__)

#define ERR_PRINT(m_message) GODOT_ERROR_HERE(::godot::LogKind::ERROR, m_message)
#define WARN_PRINT(m_message) GODOT_ERROR_HERE(::godot::LogKind::WARNING, m_message)

#define ERR_FAIL_COND_MSG(m_cond, m_message)                                                                       \
  do {                                                                                                             \
    if (m_cond) {                                                                                                  \
      GODOT_ERROR_HERE(::godot::LogKind::ERROR, std::string("Condition \"" #m_cond "\" is true. ") + (m_message)); \
      return;                                                                                                      \
    }                                                                                                              \
  } while (false)
#define ERR_FAIL_COND_V_MSG(m_cond, m_retval, m_message)                                                           \
  do {                                                                                                             \
    if (m_cond) {                                                                                                  \
      GODOT_ERROR_HERE(::godot::LogKind::ERROR, std::string("Condition \"" #m_cond "\" is true. ") + (m_message)); \
      return m_retval;                                                                                             \
    }                                                                                                              \
  } while (false)
#define ERR_FAIL_COND(m_cond) ERR_FAIL_COND_MSG(m_cond, "")
#define ERR_FAIL_COND_V(m_cond, m_retval) ERR_FAIL_COND_V_MSG(m_cond, m_retval, "")
#define ERR_FAIL_NULL(m_ptr) ERR_FAIL_COND_MSG((m_ptr) == nullptr, "")
#define ERR_FAIL_NULL_V(m_ptr, m_retval) ERR_FAIL_COND_V_MSG((m_ptr) == nullptr, m_retval, "")
#define ERR_FAIL_INDEX(m_index, m_size) ERR_FAIL_COND_MSG((m_index) < 0 || (m_index) >= (m_size), "Index out of range.")
#define ERR_FAIL_INDEX_V(m_index, m_size, m_retval) \
  ERR_FAIL_COND_V_MSG((m_index) < 0 || (m_index) >= (m_size), m_retval, "Index out of range.")
