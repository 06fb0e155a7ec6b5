// The ResourceLoader singleton: resources by res:// path, each made by a
// factory that the game project (or a test) registered under that path, with
// a cache that repeated loads in the reuse mode share.
#pragma once

#include <functional>
#include <string_view>
#include <unordered_map>

#include "engine/object/object.h"
#include "engine/resources/resource.h"

namespace godot {

class ResourceLoader : public Object {
  GDCLASS(ResourceLoader, Object)

 public:
  enum CacheMode {
    CACHE_MODE_IGNORE = 0,
    CACHE_MODE_REUSE = 1,
    CACHE_MODE_REPLACE = 2,
  };

  static ResourceLoader* get_singleton();

  // Null when nothing is registered at the path (the loader reports it) or
  // the resource is not of `type_hint`.
  Ref<Resource> load(const String& path, const String& type_hint = String(), CacheMode cache_mode = CACHE_MODE_REUSE);
  bool exists(const String& path, const String& type_hint = String()) const;

  // Makes a new resource each time the path is loaded afresh; it may give
  // null (a file that does not load). Replaces an earlier factory and drops
  // the cached resource of that path.
  using Factory = std::function<Ref<Resource>()>;
  void register_factory(const String& path, Factory factory);
  void unregister_factory(const String& path);
  // Registers a placeholder of the class the importer gives the path's file
  // type: Texture2D (64 x 64) for .png, .svg, .jpg and .webp; FontFile for
  // .ttf and .otf; AudioStreamWAV, AudioStreamOggVorbis, AudioStreamMP3 for
  // .wav, .ogg, .mp3. False (reported) for any other type.
  bool register_placeholder(const String& path);
  bool has_factory(const String& path) const;
  void clear_cache();
  // How many resources the factories have made (headless inspection).
  int64_t get_made_count() const { return made_count_; }

 protected:
  static void _bind_methods();

 private:
  Ref<Resource> load_bound(const String& path, const String& type_hint, int64_t cache_mode);

  // Looked up by view, so a load copies its path only to store it.
  struct PathHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view path) const noexcept { return std::hash<std::string_view>{}(path); }
  };
  std::unordered_map<std::string, Factory, PathHash, std::equal_to<>> factories_;
  std::unordered_map<std::string, Ref<Resource>, PathHash, std::equal_to<>> cache_;
  int64_t made_count_ = 0;
};

}  // namespace godot
