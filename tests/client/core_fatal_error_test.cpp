// A fatal error of the game core (a must-succeed lookup of an unknown id)
// raised inside library code the engine calls: bound methods, signal
// handlers, property setters and virtual callbacks. Each is one failed call
// with the core's message; the engine and the tree go on.
#include <gtest/gtest.h>

#include "client/class_binding.h"
#include "client/register_types.h"
#include "core/def/registry.h"
#include "engine/core/logging.h"
#include "engine/core/main_thread.h"
#include "engine/extension/extension.h"
#include "engine/scene/scene_tree.h"
#include "entry_fixture.h"

namespace kest::client {
namespace {

using godot::ClassDB;
using godot::Variant;

// One default-built registry is created on the first call and kept for the whole process. It has
// to know "human_scout" without any loading, because the last check of the test looks that id up
// and expects a value.
const core::DefRegistry& definitions() {
  static const core::DefRegistry registry;
  return registry;
}

// Every way in leads to structure_of(), directly or through one more method, so each call from the
// engine adds exactly one step and fails at the same lookup. Only the method the engine entered
// through differs.
class KestCoreFaultProbe : public godot::Node {
  GDCLASS(KestCoreFaultProbe, godot::Node)

 public:
  int64_t steps = 0;

  // Counts the step, then looks the ship up: what ran before the throw stays done.
  double structure_of(const godot::String& ship_id) {
    ++steps;
    return definitions().get_ship(to_text(ship_id)).max_structure;
  }
  void on_hit(const godot::String& ship_id) { structure_of(ship_id); }
  // The lookup runs before the assignment, so an unknown id throws while ship_ still holds its old
  // value. The test depends on this order when it finds "ship" still empty at the end.
  void set_ship(const godot::String& ship_id) {
    structure_of(ship_id);
    ship_ = ship_id;
  }
  godot::String get_ship() const { return ship_; }
  void _process(double) override { structure_of("no_such_ship"); }

 protected:
  static void _bind_methods() {
    ClassDB::bind_method(D_METHOD("structure_of", "ship_id"), &KestCoreFaultProbe::structure_of);
    ClassDB::bind_method(D_METHOD("on_hit", "ship_id"), &KestCoreFaultProbe::on_hit);
    bind_property(get_class_static(), godot::PropertyInfo(Variant::STRING, "ship"), &KestCoreFaultProbe::set_ship,
                  &KestCoreFaultProbe::get_ship);
    ADD_SIGNAL(godot::MethodInfo("hit", godot::PropertyInfo(Variant::STRING, "ship_id")));
  }

 private:
  godot::String ship_;
};

void probe_classes(ClassList& list) {
  register_library_classes(list);
  list.add<KestCoreFaultProbe>();
}

TEST(CoreFatalError, IsOneFailedCallAtEveryPointTheEngineCallsIn) {
  godot::internal::set_main_thread();
  testing::reported_engine() = {};
  // The extension start registers whatever list this points at, so the probe must be chosen before
  // it. The library's own list is put back right after the start and ahead of the assertion, so a
  // failed start does not leave the probe in place for later tests.
  testing::chosen_classes() = &probe_classes;
  auto extension =
      godot::extension::Extension::start(&testing::library_entry_for_tests, false, &testing::chosen_engine_lookup);
  testing::chosen_classes() = &register_library_classes;
  ASSERT_TRUE(extension) << extension.error();
  godot::LogCapture log;
  auto tree = std::make_unique<godot::SceneTree>();
  auto* probe = godot::Object::cast_to<KestCoreFaultProbe>(ClassDB::instantiate("KestCoreFaultProbe"));
  ASSERT_NE(probe, nullptr);
  tree->get_root()->add_child(probe);
  tree->start();
  ASSERT_EQ(probe->connect("hit", godot::Callable(probe, "on_hit")), godot::OK);

  // The context is the method the engine called, not the one that threw: a hit on the signal
  // handler names on_hit, although the exception comes out of structure_of() below it.
  const struct {
    const char* call_in;
    std::function<void()> run;
    const char* context;
  } cases[] = {
      {"a call by name", [&] { EXPECT_EQ(probe->call("structure_of", "no_such_ship"), Variant()); },
       "KestCoreFaultProbe::structure_of"},
      {"a signal handler", [&] { probe->emit_signal("hit", "no_such_ship"); }, "KestCoreFaultProbe::on_hit"},
      {"a property setter", [&] { probe->set("ship", "no_such_ship"); }, "KestCoreFaultProbe::set_ship"},
      {"a virtual callback", [&] { EXPECT_FALSE(tree->process_frame(1.0 / 60.0)); }, "KestCoreFaultProbe::_process"},
  };
  for (const auto& c : cases) {
    log.clear();
    // The count runs on from case to case, so each case compares with its own starting value. One
    // more step shows that the method body ran once, up to the throw, and was not tried again.
    const int64_t steps_before = probe->steps;
    c.run();
    EXPECT_EQ(probe->steps, steps_before + 1) << c.call_in;
    const auto lines = log.lines();
    // A nested failure such as on_hit calling structure_of() must be reported once, not once per
    // level. This is a fatal assertion because lines[0] is read next.
    ASSERT_EQ(lines.size(), 1u) << c.call_in;
    EXPECT_EQ(lines[0].text, std::string("Fatal error in ") + c.context + ": " + core::kInvalidDefinitionId)
        << c.call_in;
    // The reported file is that of the failed lookup, not of the probe or of the code that caught
    // the exception.
    EXPECT_NE(lines[0].file.find("registry.cpp"), std::string::npos) << c.call_in << ": " << lines[0].file;
  }
  // The object and the tree are still whole.
  EXPECT_EQ(probe->get("ship"), Variant(godot::String()));
  // NIL is the lowest variant type, so any real value passes. A known id still works after four
  // failures on the same object.
  EXPECT_GT(probe->call("structure_of", "human_scout").get_type(), Variant::NIL);
  tree.reset();
}

}  // namespace
}  // namespace kest::client
