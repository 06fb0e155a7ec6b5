/*
 * Maps paths to factories that make resources and caches what they return. Nothing is read from
 * disk: a path loads only if a factory was registered for it, directly or through
 * register_placeholder. load looks in the cache first, then runs the factory, checks the type,
 * sets the path and stores the result. Registering or unregistering a path also drops its cached
 * resource.
 */
#include "engine/resources/resource_loader.h"

#include "engine/core/error_macros.h"
#include "engine/object/class_db.h"
#include "engine/resources/audio_stream.h"
#include "engine/resources/font.h"
#include "engine/resources/texture_2d.h"

namespace godot {

ResourceLoader* ResourceLoader::get_singleton() {
  // Created on first use and never deleted, so it outlasts static destructors that may still call
  // it.
  static ResourceLoader* loader = new ResourceLoader();
  return loader;
}

Ref<Resource> ResourceLoader::load(const String& path, const String& type_hint, CacheMode cache_mode) {
  internal::ensure_main_thread();
  const std::string_view key = path.view();
  if (cache_mode == CACHE_MODE_REUSE) {
    if (auto cached = cache_.find(key); cached != cache_.end()) {
      // A cached resource of the wrong type ends the load with null; the factory is not run again
      // and the entry stays.
      if (type_hint.is_empty() || cached->second->is_class(type_hint)) return cached->second;
      ERR_PRINT("Resource '" + std::string(key) + "' is not of type '" + std::string(type_hint.view()) + "'.");
      return Ref<Resource>();
    }
  }
  const auto factory = factories_.find(key);
  Ref<Resource> resource = factory == factories_.end() ? Ref<Resource>() : factory->second();
  // A path without a factory and a factory that returned null are reported alike.
  if (resource.is_null()) {
    ERR_PRINT("Resource file not found: " + std::string(key) + " (expected type: " + std::string(type_hint.view()) +
              ")");
    return resource;
  }
  // Counted before the type check, so a resource rejected below is included.
  ++made_count_;
  if (!type_hint.is_empty() && !resource->is_class(type_hint)) {
    ERR_PRINT("Resource '" + std::string(key) + "' is not of type '" + std::string(type_hint.view()) + "'.");
    return Ref<Resource>();
  }
  resource->set_path(path);
  // CACHE_MODE_IGNORE leaves an earlier entry in place, while the other modes overwrite it.
  if (cache_mode != CACHE_MODE_IGNORE) cache_[std::string(key)] = resource;
  return resource;
}

// Asks the factories, not the cache, and ignores the type hint.
bool ResourceLoader::exists(const String& path, const String&) const { return factories_.contains(path.view()); }

void ResourceLoader::register_factory(const String& path, Factory factory) {
  internal::ensure_main_thread();
  const std::string key(path.view());
  // Without this a reusing load would keep returning the old factory's resource.
  cache_.erase(key);
  factories_[key] = std::move(factory);
}

void ResourceLoader::unregister_factory(const String& path) {
  internal::ensure_main_thread();
  const std::string key(path.view());
  cache_.erase(key);
  factories_.erase(key);
}

bool ResourceLoader::register_placeholder(const String& path) {
  internal::ensure_main_thread();
  const std::string_view text = path.view();
  const std::size_t dot = text.rfind('.');
  // Only the text after the last dot counts: "a.b.png" gives "png". The comparison is
  // case-sensitive, so "PNG" is refused, as is a path without a dot.
  const std::string_view extension = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
  Factory factory;
  if (extension == "png" || extension == "svg" || extension == "jpg" || extension == "webp") {
    factory = [] { return Ref<Resource>(Texture2D::make_placeholder(64, 64)); };
  } else if (extension == "ttf" || extension == "otf") {
    factory = [] { return Ref<Resource>(memnew(FontFile)); };
  } else if (extension == "wav") {
    factory = [] { return Ref<Resource>(memnew(AudioStreamWAV)); };
  } else if (extension == "ogg") {
    factory = [] { return Ref<Resource>(memnew(AudioStreamOggVorbis)); };
  } else if (extension == "mp3") {
    factory = [] { return Ref<Resource>(memnew(AudioStreamMP3)); };
  }
  if (!factory) {
    ERR_PRINT("No placeholder resource for the file type of '" + std::string(text) + "'.");
    return false;
  }
  register_factory(path, std::move(factory));
  return true;
}

bool ResourceLoader::has_factory(const String& path) const { return factories_.contains(path.view()); }

void ResourceLoader::clear_cache() {
  internal::ensure_main_thread();
  // Factories stay registered, so the next load of a path makes a new resource.
  cache_.clear();
}

Ref<Resource> ResourceLoader::load_bound(const String& path, const String& type_hint, int64_t cache_mode) {
  // Callers through ClassDB pass a plain integer; one outside the enum's range falls back to reuse
  // before the cast.
  if (cache_mode < CACHE_MODE_IGNORE || cache_mode > CACHE_MODE_REPLACE) cache_mode = CACHE_MODE_REUSE;
  return load(path, type_hint, static_cast<CacheMode>(cache_mode));
}

void ResourceLoader::_bind_methods() {
  ClassDB::bind_method(D_METHOD("load", "path", "type_hint", "cache_mode"), &ResourceLoader::load_bound,
                       DEFVAL(String()), DEFVAL(int64_t{CACHE_MODE_REUSE}));
  ClassDB::bind_method(D_METHOD("exists", "path", "type_hint"), &ResourceLoader::exists, DEFVAL(String()));
}

}  // namespace godot
