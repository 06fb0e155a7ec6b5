// A KestWorld under the root of a running scene tree with a recording
// "AuthBridge" and "GameBridge" and a fixed "ClockSync" beside it, the engine clock stopped at
// a chosen time and the input state cleared, so frame steps run with chosen
// deltas and their reports can be read back.
#pragma once

#include <cstdint>

#include "../entities/visual_fixture.h"
#include "client/world/kest_world.h"
#include "engine/core/input.h"
#include "engine/core/time.h"
#include "recording_bridge.h"

namespace kest::client::testing {

class FrameTest : public VisualTest {
 protected:
  void SetUp() override {
    VisualTest::SetUp();
    godot::ClassDB::register_class<KestRecordingAuthBridge>();
    godot::ClassDB::register_class<KestRecordingBridge>();
    godot::ClassDB::register_class<KestFixedClock>();
    godot::Time::get_singleton()->set_tick_source([this] { return now_ms * 1000; });
    godot::Input::get_singleton()->reset_state();
    auth_bridge = memnew(KestRecordingAuthBridge);
    auth_bridge->set_name("AuthBridge");
    root()->add_child(auth_bridge);
    bridge = memnew(KestRecordingBridge);
    bridge->set_name("GameBridge");
    root()->add_child(bridge);
    clock = memnew(KestFixedClock);
    clock->set_name("ClockSync");
    root()->add_child(clock);
    world = memnew(KestWorld);
    world->set_name("World");
    root()->add_child(world);
  }
  void TearDown() override {
    godot::Input::get_singleton()->reset_state();
    godot::Time::get_singleton()->set_tick_source({});
    VisualTest::TearDown();
    godot::ClassDB::unregister_class("KestFixedClock");
    godot::ClassDB::unregister_class("KestRecordingBridge");
    godot::ClassDB::unregister_class("KestRecordingAuthBridge");
  }

  template <class Body>
  auto with(Body&& body) {
    return world->with_record("test", std::forward<Body>(body));
  }
  const world::WorldRecord& record() const { return world->record(); }

  // One physics step of the world alone, outside the tree's frame.
  void step(double delta) { world->_physics_process(delta); }

  std::uint64_t now_ms = 100000;
  KestRecordingAuthBridge* auth_bridge = nullptr;
  KestRecordingBridge* bridge = nullptr;
  KestFixedClock* clock = nullptr;
  KestWorld* world = nullptr;
};

}  // namespace kest::client::testing
