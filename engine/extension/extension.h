// Runs an extension library through its entry: calls the entry, initializes
// the levels it asks for in order, and deinitializes them in reverse order
// when the Extension goes away.
#pragma once

#include <expected>
#include <memory>
#include <string>

#include "engine/extension/engine_interface.h"
#include "engine/extension/interface.h"

namespace godot::extension {

const char* level_name(KestInitializationLevel level);

class Extension {
 public:
  // Calls `entry` with `lookup`, then initializes every level from the
  // library's minimum up to Scene (Editor too when `with_editor`). An error
  // names what was refused; the levels initialized before it are undone.
  static std::expected<std::unique_ptr<Extension>, std::string> start(
      KestInitializationFunction entry, bool with_editor = false,
      KestInterfaceGetProcAddress lookup = &engine_interface_lookup);

  Extension(const Extension&) = delete;
  Extension& operator=(const Extension&) = delete;
  ~Extension();

  // The highest level initialized.
  KestInitializationLevel level() const { return top_level_; }

 private:
  Extension() = default;
  std::expected<void, std::string> initialize_up_to(KestInitializationLevel last);
  void deinitialize_all();

  KestInitialization record_{};
  bool any_level_ = false;
  KestInitializationLevel top_level_ = KEST_INITIALIZATION_CORE;
};

}  // namespace godot::extension
