// The visuals' road to the game project's scenes: load by res:// path (empty
// type hint, reuse cache), instantiate, and the broken-contract rules. A path
// that loads nothing gives null (the engine's loader has reported it); a
// resource that is not a scene, a scene that does not instantiate, or a root
// of the wrong class is a fatal error, and the instance is freed first so
// that nothing of it stays behind.
#pragma once

#include <string>

#include "client/instance_handle.h"
#include "engine/scene/node_2d.h"

namespace kest::client {

// The instance's root, not yet in any tree, or null when nothing loads.
godot::Node* instantiate_scene(const godot::String& path);
godot::Node2D* instantiate_scene_2d(const godot::String& path);

// Instances the scene at `path` as a child of `parent`; false when nothing loads.
bool add_scene_instance(godot::Node* parent, const godot::String& path);

// A fatal error naming the scene, the node and both classes; `owned_root`
// (not in any tree) is freed first.
[[noreturn]] void broken_scene(godot::Node* owned_root, const godot::String& path, const std::string& what,
                               const godot::Node* node, const char* expected_class);

// `object` as a T, or null: by the class chain's names, without the cost of
// a dynamic cast, for the per-frame paths.
template <class T>
T* as_class(godot::Object* object) {
  return object != nullptr && object->_is_class_name(T::get_class_static()) ? static_cast<T*>(object) : nullptr;
}

// The node at `path` below `root` when it is a T, else null (absent).
template <class T>
T* find_part(const godot::Node* root, const char* path) {
  return root == nullptr ? nullptr : godot::Object::cast_to<T>(root->get_node_or_null(godot::NodePath(path)));
}

// The children of `container`, each of which must be a Node2D (else the
// broken-scene error for `owned_root`).
std::vector<InstanceHandle<godot::Node2D>> collect_turrets(godot::Node* owned_root, const godot::String& path,
                                                           const godot::Node* container);

// "res://scenes/" + folder + "/" + id + ".tscn".
godot::String scene_path(const char* folder, const godot::String& id);

}  // namespace kest::client
