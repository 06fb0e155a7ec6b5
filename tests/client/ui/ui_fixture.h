// The library started through its entry, the project's scenes registered and
// a running scene tree, with a KestWorld as "World" under its root when a
// test wants one; and a screen that records what its holder calls.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../entities/visual_fixture.h"
#include "client/ui/ui_controller/ui_scene.h"
#include "client/world/kest_world.h"
#include "engine/core/utility_functions.h"
#include "engine/object/class_db.h"

namespace kest::client::ui::testing {

// Prints "[screen] enter <name>", "[screen] update <name>" and
// "[screen] leave <name>"; each update answers the next of `phases` (none
// once they run out).
class RecordingScreen : public UiScene {
 public:
  RecordingScreen(std::string name, std::vector<std::optional<UiPhase>> phases = {})
      : name_(std::move(name)), phases_(std::move(phases)) {}

  void enter(godot::Node*, KestWorld* world) override {
    godot::print(godot::String("[screen] enter " + name_ + (world != nullptr ? "" : " without a world")));
  }
  void leave(godot::Node*) override { godot::print(godot::String("[screen] leave " + name_)); }
  std::optional<UiPhase> update(float, KestWorld*) override {
    godot::print(godot::String("[screen] update " + name_));
    if (next_ >= phases_.size()) return std::nullopt;
    return phases_[next_++];
  }

 private:
  std::string name_;
  std::vector<std::optional<UiPhase>> phases_;
  std::size_t next_ = 0;
};

// Records the signals connected to it as "name(arg, arg)" lines; connect
// with the signal's name bound as the last argument.
class SignalLog : public godot::Node {
  GDCLASS(SignalLog, godot::Node)

 public:
  std::vector<std::string> seen;

  void record0(const godot::String& name) { seen.push_back(name.str() + "()"); }
  void record1(const godot::Variant& a, const godot::String& name) { seen.push_back(name.str() + "(" + text(a) + ")"); }
  void record2(const godot::Variant& a, const godot::Variant& b, const godot::String& name) {
    seen.push_back(name.str() + "(" + text(a) + ", " + text(b) + ")");
  }
  void record3(const godot::Variant& a, const godot::Variant& b, const godot::Variant& c, const godot::String& name) {
    seen.push_back(name.str() + "(" + text(a) + ", " + text(b) + ", " + text(c) + ")");
  }
  // Connects `signal` of `source`, which has `arguments` arguments.
  void listen(godot::Object& source, const char* signal, int arguments) {
    const char* methods[] = {"record0", "record1", "record2", "record3"};
    source.connect(signal, godot::Callable(this, methods[arguments]).bind(godot::String(signal)));
  }

 protected:
  static void _bind_methods() {
    godot::ClassDB::bind_method(D_METHOD("record0", "name"), &SignalLog::record0);
    godot::ClassDB::bind_method(D_METHOD("record1", "a", "name"), &SignalLog::record1);
    godot::ClassDB::bind_method(D_METHOD("record2", "a", "b", "name"), &SignalLog::record2);
    godot::ClassDB::bind_method(D_METHOD("record3", "a", "b", "c", "name"), &SignalLog::record3);
  }

 private:
  static std::string text(const godot::Variant& value) { return godot::String(value).str(); }
};

class UiTest : public client::testing::VisualTest {
 protected:
  void SetUp() override {
    VisualTest::SetUp();
    if (!godot::ClassDB::class_exists("SignalLog")) godot::ClassDB::register_class<SignalLog>();
  }

  SignalLog* add_signal_log() {
    auto* signals = memnew(SignalLog);
    signals->set_name("SignalLog");
    root()->add_child(signals);
    return signals;
  }

  KestWorld* add_world() {
    world = memnew(KestWorld);
    world->set_name("World");
    root()->add_child(world);
    return world;
  }

  // The engine's output lines that contain `part`.
  std::vector<std::string> lines_with(const std::string& part) const {
    std::vector<std::string> found;
    for (const auto& line : log_.lines()) {
      if (line.text.find(part) != std::string::npos) found.push_back(line.text);
    }
    return found;
  }

  KestWorld* world = nullptr;
};

}  // namespace kest::client::ui::testing
