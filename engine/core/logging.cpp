/*
 * Sends each log line to the innermost living LogCapture or, when there is none, to the process's
 * output. Captures form a linked list through outer_, guarded by the mutex in Sinks, while each
 * capture guards its own lines with a second mutex. Where both are needed, the Sinks mutex is
 * taken first.
 */
#include "engine/core/logging.h"

#include <cstdio>
#include <string>

namespace godot {

namespace {

struct Sinks {
  std::mutex mutex;
  LogCapture* innermost = nullptr;
};

// Never deleted, so logging still works during static destruction.
Sinks& sinks() {
  static Sinks* state = new Sinks();
  return *state;
}

void write_to_process_output(const LogLine& line) {
  if (line.kind == LogKind::PRINT) {
    std::fprintf(stdout, "%s\n", line.text.c_str());
    std::fflush(stdout);
    return;
  }
  const char* label = line.kind == LogKind::ERROR ? "ERROR" : "WARNING";
  if (line.function.empty() && line.file.empty()) {
    std::fprintf(stderr, "%s: %s\n", label, line.text.c_str());
  } else {
    std::fprintf(stderr, "%s: %s\n   at: %s (%s:%d)\n", label, line.text.c_str(), line.function.c_str(),
                 line.file.c_str(), line.line);
  }
  std::fflush(stderr);
}

}  // namespace

LogCapture::LogCapture() {
  std::lock_guard lock(sinks().mutex);
  outer_ = sinks().innermost;
  sinks().innermost = this;
}

LogCapture::~LogCapture() {
  std::lock_guard lock(sinks().mutex);
  // Captures nest; one that ends out of order unlinks itself wherever it is.
  LogCapture** link = &sinks().innermost;
  while (*link != nullptr && *link != this) link = &(*link)->outer_;
  // If A holds B and A ends first, the walk stops at B's outer_, which then takes A's outer_.
  if (*link == this) *link = outer_;
}

std::vector<LogLine> LogCapture::lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

std::size_t LogCapture::count(LogKind kind, std::string_view part) const {
  std::lock_guard lock(mutex_);
  std::size_t n = 0;
  for (const LogLine& line : lines_) {
    // An empty part is found in any text, so it counts by kind alone.
    if (line.kind == kind && line.text.find(part) != std::string::npos) ++n;
  }
  return n;
}

void LogCapture::clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

void LogCapture::add(LogLine line) {
  std::lock_guard lock(mutex_);
  lines_.push_back(std::move(line));
}

namespace internal {

void log_line(LogKind kind, std::string_view text, std::string_view function, std::string_view file, int32_t line) {
  LogLine entry{kind, std::string(text), std::string(function), std::string(file), line};
  // Held through add, so a capture cannot finish its destructor while a line is being written to
  // it.
  std::lock_guard lock(sinks().mutex);
  if (sinks().innermost != nullptr) {
    sinks().innermost->add(std::move(entry));
  } else {
    write_to_process_output(entry);
  }
}

}  // namespace internal

}  // namespace godot
