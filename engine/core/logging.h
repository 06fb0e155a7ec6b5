// The engine's output: plain lines on standard output, warnings and errors
// (with function, source file and line) on standard error. Tests install a
// LogCapture to collect every line instead.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace godot {

enum class LogKind { PRINT, WARNING, ERROR };

struct LogLine {
  LogKind kind = LogKind::PRINT;
  std::string text;
  std::string function;
  std::string file;
  int32_t line = 0;
};

// While alive, every line goes to this capture (the innermost one) and not to
// the process's output. Safe to use from any thread.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogLine> lines() const;
  // Lines of that kind whose text contains `part`.
  std::size_t count(LogKind kind, std::string_view part = {}) const;
  bool contains(LogKind kind, std::string_view part) const { return count(kind, part) > 0; }
  void clear();

  // Called by the engine.
  void add(LogLine line);

 private:
  mutable std::mutex mutex_;
  std::vector<LogLine> lines_;
  LogCapture* outer_ = nullptr;
};

namespace internal {
void log_line(LogKind kind, std::string_view text, std::string_view function = {}, std::string_view file = {},
              int32_t line = 0);
}  // namespace internal

}  // namespace godot
