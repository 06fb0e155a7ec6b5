#include "client/entities/scene_loading.h"

#include <string_view>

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
    godot::fatal("resource at " + std::string(path.view()) + " is a " + resource->get_class().str() +
                 ", not a PackedScene");
  }
  Node* root = scene->instantiate();
  if (root == nullptr) godot::fatal("scene " + std::string(path.view()) + " does not instantiate");
  return root;
}

godot::Node2D* instantiate_scene_2d(const String& path) {
  Node* root = instantiate_scene(path);
  if (root == nullptr) return nullptr;
  auto* root_2d = godot::Object::cast_to<godot::Node2D>(root);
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
  const std::string message = "scene " + std::string(path.view()) + ": " + what + " '" + node->get_name().str() +
                              "' is a " + node->get_class().str() + ", expected " + expected_class;
  if (owned_root != nullptr) godot::memdelete(owned_root);
  godot::fatal(message);
}

std::vector<godot::ObjectHandle<godot::Node2D>> collect_turrets(Node* owned_root, const String& path,
                                                                const Node* container) {
  std::vector<godot::ObjectHandle<godot::Node2D>> turrets;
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
  path.reserve(prefix.size() + folder_text.size() + 1 + id.view().size() + suffix.size());
  path.append(prefix).append(folder_text).append(1, '/').append(id.view()).append(suffix);
  return String(std::move(path));
}

}  // namespace kest::client
