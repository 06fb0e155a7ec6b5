// A packed scene: a stored tree of nodes (class names, names, property
// values, scene-unique flags, nested scenes) that instantiate builds anew
// each time through ClassDB, so any registered class can appear in it.
//
//   SceneNodeDescription ship("Node2D", "HumanScout");
//   ship.child(SceneNodeDescription("Node2D", "Sprite")
//                  .child(SceneNodeDescription("AnimatedSprite2D", "Shield").with("visible", false)));
//   Ref<PackedScene> scene = PackedScene::from_description(ship);
#pragma once

#include <utility>
#include <vector>

#include "engine/resources/resource.h"
#include "engine/variant/string_name.h"
#include "engine/variant/variant.h"

namespace godot {

class Node;
class PackedScene;

struct SceneNodeDescription {
  StringName class_name;
  StringName name;
  // Applied through the property setters, in order, before the node enters any tree.
  std::vector<std::pair<StringName, Variant>> properties;
  bool unique_name = false;
  std::vector<SceneNodeDescription> children;
  // When set, this node is an instance of that scene (its root, renamed and
  // given the properties above); `class_name` is then unused.
  Ref<PackedScene> instance;

  SceneNodeDescription() = default;
  SceneNodeDescription(const StringName& class_name_, const StringName& name_) : class_name(class_name_), name(name_) {}

  SceneNodeDescription& with(const StringName& property, const Variant& value) {
    properties.emplace_back(property, value);
    return *this;
  }
  SceneNodeDescription& child(SceneNodeDescription node) {
    children.push_back(std::move(node));
    return *this;
  }
  SceneNodeDescription& unique() {
    unique_name = true;
    return *this;
  }
  static SceneNodeDescription instance_of(const Ref<PackedScene>& scene, const StringName& name);
};

class PackedScene : public Resource {
  GDCLASS(PackedScene, Resource)

 public:
  enum GenEditState { GEN_EDIT_STATE_DISABLED = 0 };

  static Ref<PackedScene> from_description(SceneNodeDescription root);

  // The scene's root, without owner and owning every node of the scene; null
  // (reported) when the scene is empty or a class of it cannot be made as a Node.
  Node* instantiate(int64_t edit_state = GEN_EDIT_STATE_DISABLED) const;
  bool can_instantiate() const { return has_root_; }

 protected:
  static void _bind_methods();

 private:
  SceneNodeDescription root_;
  bool has_root_ = false;
};

}  // namespace godot
