/*
 * Turns scene descriptions into ResourceLoader factories keyed by path, and derives root node
 * names from ids.
 */
#include "project/scenes/scene_registry.h"

#include <cctype>
#include <string>

#include "engine/resources/resource_loader.h"

namespace kest::project {

using godot::ResourceLoader;
using godot::String;

// The factory owns the description, so the caller's copy may go away. It passes root on without
// moving it, because the loader may run the factory again.
void register_scene(std::string_view path, godot::SceneNodeDescription root) {
  ResourceLoader::get_singleton()->register_factory(
      String(std::string(path).c_str()),
      [root = std::move(root)]() -> godot::Ref<godot::Resource> { return godot::PackedScene::from_description(root); });
}

void register_non_scene(std::string_view path) {
  ResourceLoader::get_singleton()->register_factory(String(std::string(path).c_str()), [] {
    godot::Ref<godot::Resource> resource;
    resource.instantiate();
    return resource;
  });
}

void register_uninstantiable_scene(std::string_view path) {
  ResourceLoader::get_singleton()->register_factory(String(std::string(path).c_str()), [] {
    // The scene object exists but is given no description, so loading works and instantiating does
    // not.
    godot::Ref<godot::PackedScene> scene;
    scene.instantiate();
    return godot::Ref<godot::Resource>(scene);
  });
}

void unregister(std::string_view path) {
  ResourceLoader::get_singleton()->unregister_factory(String(std::string(path).c_str()));
}

// Underscores are dropped and raise the next character: "squad_base1" gives "SquadBase1".
godot::StringName pascal_case(std::string_view snake) {
  std::string name;
  bool upper = true;
  for (const char c : snake) {
    if (c == '_') {
      upper = true;
      continue;
    }
    // toupper is undefined for negative char values, hence the unsigned cast.
    name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    upper = false;
  }
  return godot::StringName(name);
}

}  // namespace kest::project
