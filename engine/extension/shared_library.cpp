#include "engine/extension/shared_library.h"

#include <dlfcn.h>

namespace godot::extension {

void LoadedExtension::LibraryCloser::operator()(void* handle) const { dlclose(handle); }

std::expected<LoadedExtension, std::string> LoadedExtension::load(
    const std::string& path, const std::string& entry_symbol, bool with_editor,
    KestInterfaceGetProcAddress lookup) {
  LoadedExtension loaded;
  loaded.library_.reset(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL));
  if (!loaded.library_) {
    const char* reason = dlerror();
    return std::unexpected("cannot load extension library \"" + path +
                           "\": " + (reason != nullptr ? reason : "unknown reason"));
  }
  void* symbol = dlsym(loaded.library_.get(), entry_symbol.c_str());
  if (symbol == nullptr) {
    return std::unexpected("extension library \"" + path + "\" has no entry symbol \"" +
                           entry_symbol + "\"");
  }
  auto entry = reinterpret_cast<KestInitializationFunction>(symbol);
  auto started = Extension::start(entry, with_editor, lookup);
  if (!started) {
    return std::unexpected("extension library \"" + path + "\": " + started.error());
  }
  loaded.extension_ = std::move(*started);
  return loaded;
}

}  // namespace godot::extension
