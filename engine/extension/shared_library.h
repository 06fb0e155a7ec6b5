// An extension library loaded with dlopen and started through its entry symbol,
// the road the engine takes for every extension of a project.
#pragma once

#include <expected>
#include <memory>
#include <string>

#include "engine/extension/extension.h"

namespace godot::extension {

class LoadedExtension {
 public:
  // Opens the library at `path`, finds `entry_symbol` and starts it. The error
  // text names the library and what failed.
  static std::expected<LoadedExtension, std::string> load(
      const std::string& path, const std::string& entry_symbol, bool with_editor = false,
      KestInterfaceGetProcAddress lookup = &engine_interface_lookup);

  LoadedExtension(LoadedExtension&&) noexcept = default;
  LoadedExtension& operator=(LoadedExtension&&) = delete;

  const Extension& extension() const { return *extension_; }

 private:
  struct LibraryCloser {
    void operator()(void* handle) const;
  };
  LoadedExtension() = default;

  // Declared first so it is destroyed last: the library is closed only after
  // its levels are deinitialized.
  std::unique_ptr<void, LibraryCloser> library_;
  std::unique_ptr<Extension> extension_;
};

}  // namespace godot::extension
