// How the game project's scenes and files reach the engine: each res://
// scene is a description registered with the ResourceLoader under its path,
// built anew by class name on every instantiate.
#pragma once

#include <string_view>

#include "engine/resources/packed_scene.h"

namespace kest::project {

// Registers `root` as the scene at `path`, replacing what was there.
void register_scene(std::string_view path, godot::SceneNodeDescription root);
// A loader entry that is not a scene (a plain resource) at `path`.
void register_non_scene(std::string_view path);
// A scene at `path` that fails to instantiate.
void register_uninstantiable_scene(std::string_view path);
void unregister(std::string_view path);

// "HumanScout" for "human_scout".
godot::StringName pascal_case(std::string_view snake);

}  // namespace kest::project
