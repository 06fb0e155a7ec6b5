/*
 * Drives an extension through its life: start calls the entry, checks the record it filled, then
 * raises the levels one by one. any_level_ and top_level_ record how far that got, and
 * deinitialize_all walks back down from there, whether after a refusal or from the destructor.
 */
#include "engine/extension/extension.h"

namespace godot::extension {

const char* level_name(KestInitializationLevel level) {
  switch (level) {
    case KEST_INITIALIZATION_CORE: return "Core";
    case KEST_INITIALIZATION_SERVERS: return "Servers";
    case KEST_INITIALIZATION_SCENE: return "Scene";
    case KEST_INITIALIZATION_EDITOR: return "Editor";
  }
  return "unknown";
}

std::expected<std::unique_ptr<Extension>, std::string> Extension::start(KestInitializationFunction entry,
                                                                        bool with_editor,
                                                                        KestInterfaceGetProcAddress lookup) {
  // Held by unique_ptr from the start, so each early return destroys it; with no level up, the
  // destructor then calls nothing.
  std::unique_ptr<Extension> extension(new Extension());
  // The token is the extension itself: stable for the library's whole life.
  if (!entry(lookup, extension.get(), &extension->record_)) {
    return std::unexpected(std::string("the extension refused to load"));
  }
  const KestInitialization& record = extension->record_;
  if (record.initialize == nullptr || record.deinitialize == nullptr) {
    return std::unexpected(std::string("the extension gave no initialize or deinitialize callback"));
  }
  if (record.minimum_initialization_level < KEST_INITIALIZATION_CORE ||
      record.minimum_initialization_level > KEST_INITIALIZATION_EDITOR) {
    return std::unexpected(std::string("the extension asked for an unknown initialization level"));
  }
  auto initialized = extension->initialize_up_to(with_editor ? KEST_INITIALIZATION_EDITOR : KEST_INITIALIZATION_SCENE);
  if (!initialized) return std::unexpected(std::move(initialized.error()));
  return extension;
}

std::expected<void, std::string> Extension::initialize_up_to(KestInitializationLevel last) {
  // Counts in int because the enum has no increment. A minimum of Editor with Scene as last runs
  // no pass and still succeeds.
  for (int level = record_.minimum_initialization_level; level <= last; ++level) {
    const auto current = static_cast<KestInitializationLevel>(level);
    if (!record_.initialize(record_.userdata, current)) {
      // The refused level is not deinitialized, since top_level_ still names the one before. With
      // minimum Servers and Editor refused, Scene and then Servers are undone.
      deinitialize_all();
      return std::unexpected(std::string("the extension refused the ") + level_name(current) + " initialization level");
    }
    any_level_ = true;
    top_level_ = current;
  }
  return {};
}

void Extension::deinitialize_all() {
  if (!any_level_) return;
  for (int level = top_level_; level >= record_.minimum_initialization_level; --level) {
    record_.deinitialize(record_.userdata, static_cast<KestInitializationLevel>(level));
  }
  // Makes a second call do nothing, as when the destructor follows a refused level.
  any_level_ = false;
}

Extension::~Extension() { deinitialize_all(); }

}  // namespace godot::extension
