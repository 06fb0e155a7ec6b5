// A KestWorld as the "World" node under the root of a running scene tree,
// with the library started through its entry so every class is registered as
// the engine sees it. Calls go through the engine by method name, as scripts
// make them.
#pragma once

#include <string>
#include <utility>

#include "../entities/visual_fixture.h"
#include "client/entities/ship_visual.h"
#include "client/world/kest_world.h"

namespace kest::client::testing {

class WorldTest : public VisualTest {
 protected:
  void SetUp() override {
    VisualTest::SetUp();
    world = memnew(KestWorld);
    world->set_name("World");
    root()->add_child(world);
  }

  template <class... Args>
  godot::Variant call(const char* method, const Args&... args) {
    return world->call(method, args...);
  }

  const world::WorldRecord& record() const { return world->record(); }

  KestShipVisual* ship_node(std::uint64_t id) const { return record().ship_nodes.get<KestShipVisual>(id); }

  KestWorld* world = nullptr;
};

}  // namespace kest::client::testing
