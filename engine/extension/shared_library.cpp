/*
 * Opens a shared library, finds its entry symbol and hands it to Extension::start. The handle is
 * owned from the moment dlopen returns, so each failure path also closes the library; a failed
 * Extension is already destroyed inside start by then, while its code is still mapped.
 */
#include "engine/extension/shared_library.h"

#include <dlfcn.h>
#include <link.h>

namespace godot::extension {

namespace {

// The symbol of that name defined in the library of `handle` itself: dlsym
// also finds the symbols of the library's dependencies (free, getpid), which
// must never be taken for its entry.
void* own_symbol(void* handle, const std::string& name) {
  void* symbol = dlsym(handle, name.c_str());
  if (symbol == nullptr) return nullptr;
  link_map* library = nullptr;
  link_map* defining = nullptr;
  Dl_info info{};
  // Compares link map entries: one for the opened handle, one for the object that defines the
  // symbol.
  if (dlinfo(handle, RTLD_DI_LINKMAP, &library) != 0 ||
      dladdr1(symbol, &info, reinterpret_cast<void**>(&defining), RTLD_DL_LINKMAP) == 0) {
    return nullptr;
  }
  return defining == library ? symbol : nullptr;
}

}  // namespace

void LoadedExtension::LibraryCloser::operator()(void* handle) const { dlclose(handle); }

std::expected<LoadedExtension, std::string> LoadedExtension::load(const std::string& path,
                                                                  const std::string& entry_symbol, bool with_editor,
                                                                  KestInterfaceGetProcAddress lookup) {
  LoadedExtension loaded;
  // RTLD_NOW makes unresolved functions fail here instead of at their first call; RTLD_LOCAL keeps
  // the library's symbols from resolving references in libraries loaded later.
  loaded.library_.reset(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL));
  if (!loaded.library_) {
    // dlerror clears the error it returns, so it is read once and kept.
    const char* reason = dlerror();
    return std::unexpected("cannot load extension library \"" + path +
                           "\": " + (reason != nullptr ? reason : "unknown reason"));
  }
  void* symbol = own_symbol(loaded.library_.get(), entry_symbol);
  if (symbol == nullptr) {
    return std::unexpected("extension library \"" + path + "\" has no entry symbol \"" + entry_symbol + "\"");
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
