/*
 * Turns a folder and an id into a scene path, loads the scene and returns or attaches its root.
 * The functions build on each other: instantiate_scene does the loading, and the Node2D and
 * add-as-child forms wrap it. Null or false means that nothing loaded, whereas a scene of the
 * wrong shape ends in broken_scene, which does not return.
 */
#include "client/entities/scene_loading.h"

#include <string_view>

#include "client/engine_adapter.h"
#include "client/engine_text.h"
#include "engine/core/error_macros.h"
#include "engine/resources/packed_scene.h"
#include "engine/resources/resource_loader.h"

namespace kest::client {

using godot::Node;
using godot::String;

Node* instantiate_scene(const String& path) {
  const godot::Ref<godot::Resource> resource = godot::ResourceLoader::get_singleton()->load(path);
  if (resource.is_null()) return nullptr;
  const auto* scene = godot::Object::cast_to<godot::PackedScene>(resource.ptr());
  if (scene == nullptr) {
    engine_adapter::fatal("resource at " + to_text(path) + " is a " + to_text(resource->get_class()) +
                          ", not a PackedScene");
  }
  // The new root has no parent, so the caller owns it until it is added to one.
  Node* root = scene->instantiate();
  if (root == nullptr) engine_adapter::fatal("scene " + to_text(path) + " does not instantiate");
  return root;
}

godot::Node2D* instantiate_scene_2d(const String& path) {
  Node* root = instantiate_scene(path);
  if (root == nullptr) return nullptr;
  auto* root_2d = godot::Object::cast_to<godot::Node2D>(root);
  // The root is both the node to free and the one to name in the message.
  if (root_2d == nullptr) broken_scene(root, path, "root", root, "Node2D");
  return root_2d;
}

bool add_scene_instance(Node* parent, const String& path) {
  Node* root = instantiate_scene(path);
  if (root == nullptr) return false;
  parent->add_child(root);
  return true;
}

void broken_scene(Node* owned_root, const String& path, const std::string& what, const Node* node,
                  const char* expected_class) {
  // The text must be complete before the free below, since the node may be the root itself or lie
  // under it.
  const std::string message = "scene " + to_text(path) + ": " + what + " '" + to_text(node->get_name()) + "' is a " +
                              to_text(node->get_class()) + ", expected " + expected_class;
  if (owned_root != nullptr) godot::memdelete(owned_root);
  engine_adapter::fatal(message);
}

// Keeps child order, so index i is the container's i-th child; an empty container gives an empty
// list.
std::vector<InstanceHandle<godot::Node2D>> collect_turrets(Node* owned_root, const String& path,
                                                           const Node* container) {
  std::vector<InstanceHandle<godot::Node2D>> turrets;
  const int count = container->get_child_count();
  for (int i = 0; i < count; ++i) {
    Node* child = container->get_child(i);
    auto* turret = godot::Object::cast_to<godot::Node2D>(child);
    if (turret == nullptr) broken_scene(owned_root, path, "turret", child, "Node2D");
    turrets.emplace_back(turret);
  }
  return turrets;
}

String scene_path(const char* folder, const String& id) {
  constexpr std::string_view prefix = "res://scenes/";
  constexpr std::string_view suffix = ".tscn";
  const std::string_view folder_text(folder);
  std::string path;
  // The 1 is for the slash. For "projectiles" and "pulsar3" this is 13 + 11 + 1 + 7 + 5 = 37
  // characters, so the appends do not reallocate.
  path.reserve(prefix.size() + folder_text.size() + 1 + to_text(id).size() + suffix.size());
  path.append(prefix).append(folder_text).append(1, '/').append(to_text(id)).append(suffix);
  return String(std::move(path));
}

}  // namespace kest::client
