// The library started through its entry (so every visual class is
// registered as the engine sees it) and a running scene tree to add
// visuals to.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "client/entry/library_start.h"
#include "client/register_types.h"
#include "engine/core/logging.h"
#include "engine/core/main_thread.h"
#include "engine/extension/extension.h"
#include "engine/resources/resource_loader.h"
#include "engine/scene/scene_tree.h"
#include "project/scenes/project_scenes.h"

namespace kest::client::testing {

extern "C" inline KestBool visuals_library_entry(KestInterfaceGetProcAddress get_proc_address, KestLibraryToken library,
                                                 KestInitialization* r_initialization) {
  return start_library(get_proc_address, library, r_initialization, &register_library_classes);
}

class VisualTest : public ::testing::Test {
 protected:
  void SetUp() override {
    godot::internal::set_main_thread();
    auto started = godot::extension::Extension::start(&visuals_library_entry);
    ASSERT_TRUE(started) << started.error();
    extension_ = std::move(*started);
    // Fresh project scenes: tests replace some of them with broken variants.
    kest::project::register_project_scenes();
    godot::ResourceLoader::get_singleton()->clear_cache();
    tree_ = std::make_unique<godot::SceneTree>();
    tree_->start();
  }
  void TearDown() override {
    tree_.reset();
    extension_.reset();
  }

  godot::Node* root() const { return tree_->get_root(); }
  void frame(double delta = 1.0 / 60.0) { tree_->process_frame(delta); }

  godot::LogCapture log_;
  std::unique_ptr<godot::extension::Extension> extension_;
  std::unique_ptr<godot::SceneTree> tree_;
};

}  // namespace kest::client::testing
