// A running scene tree with the library's classes registered, and builders
// for widget scenes: children made scene-unique nodes of the widget, as the
// game project's scenes have them.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/logging.h"
#include "engine/core/main_thread.h"
#include "engine/object/class_db.h"
#include "engine/scene/scene_tree.h"
#include "tests/support/library_classes.h"

namespace kest::client::hud::testing {

class HudTest : public ::testing::Test {
 protected:
  void SetUp() override {
    godot::internal::set_main_thread();
    ASSERT_EQ(kest::testing::register_library_classes(), "");
    tree = std::make_unique<godot::SceneTree>();
    tree->start();
    root = tree->get_root();
  }

  // A new T named `name` under `parent`, owned by `owner` and unique in it.
  template <class T>
  T* unique(godot::Node* owner, const char* name, godot::Node* parent = nullptr) {
    T* node = memnew(T);
    node->set_name(name);
    (parent != nullptr ? parent : owner)->add_child(node);
    node->set_owner(owner);
    node->set_unique_name_in_owner(true);
    return node;
  }

  template <class T>
  T* named(const char* name, godot::Node* parent) {
    T* node = memnew(T);
    node->set_name(name);
    if (parent != nullptr) parent->add_child(node);
    return node;
  }

  godot::LogCapture log;
  std::unique_ptr<godot::SceneTree> tree;
  godot::Window* root = nullptr;
};

}  // namespace kest::client::hud::testing
