/*
 * Runs a SceneTree by hand, one process_frame call at a time, and compares the callbacks it makes
 * with the expected order. Recorder nodes write "name:event" lines into one shared list, which a
 * test empties just before the part it measures. A hook on the recorder lets a test delete, move
 * or add nodes, press an action or quit from inside a callback. Nodes added before start() stay
 * silent until it is called, while later ones enter at once. The last tests check transforms,
 * random numbers and the rule of one tree at a time.
 */
#include "engine/scene/scene_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/utility_functions.h"
#include "engine/scene/node_2d.h"

using namespace godot;

namespace {

// Shared by the recorders and by the callbacks registered without an override, so that all their
// calls fall into one order. SetUp clears it, since it outlives each test.
std::vector<std::string> events;

class Recorder : public Node2D {
  GDCLASS(Recorder, Node2D)

 public:
  // Runs inside the callback, after the event was recorded. It is empty unless a test sets it.
  std::function<void(Recorder&, const char*)> on_event;
  void _enter_tree() override { note("enter"); }
  void _ready() override { note("ready"); }
  void _exit_tree() override { note("exit"); }
  void _physics_process(double) override { note("physics"); }
  void _process(double) override { note("process"); }
  void _draw() override {
    note("draw");
    draw_circle(Vector2(1, 2), 3, Color(1, 0, 0));
  }

 protected:
  static void _bind_methods() {}

 private:
  // The event is stored before the hook runs, so whatever the hook sets off comes later in the
  // list. A node deleted by First's hook gives "First:process" and then "Second:exit".
  void note(const char* what) {
    events.push_back(get_name().str() + ":" + what);
    if (on_event) on_event(*this, what);
  }
};

// Implements nothing: never called per frame.
class Idle : public Node {
  GDCLASS(Idle, Node)

 protected:
  static void _bind_methods() {}
};

// Every test gets a new fixture and so a new tree, and the previous one is gone by then, which
// matters because a second live tree is a fatal error. Members are destroyed in reverse order, so
// the tree goes before the log capture.
class SceneTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    internal::set_main_thread();
    events.clear();
    Input::get_singleton()->reset_state();
    tree = std::make_unique<SceneTree>();
  }
  // The name is set before add_child, because under a running tree the enter and ready events are
  // recorded inside that call. The parent owns the node afterwards.
  Recorder* recorder(const char* name, Node* parent) {
    Recorder* node = memnew(Recorder);
    node->set_name(name);
    parent->add_child(node);
    return node;
  }
  // Returns the events so far and leaves the list empty, so the next check sees only what came
  // after this call.
  std::vector<std::string> take_events() { return std::exchange(events, {}); }

  LogCapture log;
  std::unique_ptr<SceneTree> tree;
};

// All nodes enter before the first one is ready: a parent enters before its children, but is ready
// after them.
TEST_F(SceneTreeTest, StartRunsEnterTopDownAndReadyChildrenFirst) {
  Recorder* a = recorder("A", tree->get_root());
  recorder("A1", a);
  recorder("A2", a);
  recorder("B", tree->get_root());
  EXPECT_TRUE(events.empty());  // nothing before the tree starts
  tree->start();
  EXPECT_EQ(take_events(), (std::vector<std::string>{"A:enter", "A1:enter", "A2:enter", "B:enter", "A1:ready",
                                                     "A2:ready", "A:ready", "B:ready"}));
  // Added under a node in the tree: entered and ready before add_child returns.
  Recorder* late = memnew(Recorder);
  late->set_name("Late");
  // Late is not in the tree yet, so adding a child to it causes no event.
  recorder("LateChild", late);
  a->add_child(late);
  EXPECT_EQ(take_events(),
            (std::vector<std::string>{"Late:enter", "LateChild:enter", "LateChild:ready", "Late:ready"}));
  // Leaving: children first; re-entering does not ready again.
  a->remove_child(late);
  EXPECT_EQ(take_events(), (std::vector<std::string>{"LateChild:exit", "Late:exit"}));
  a->add_child(late);
  EXPECT_EQ(take_events(), (std::vector<std::string>{"Late:enter", "LateChild:enter"}));
}

TEST_F(SceneTreeTest, FrameOrderPhysicsThenProcessThenFlushThenDraw) {
  Recorder* a = recorder("A", tree->get_root());
  recorder("B", a);
  tree->start();
  take_events();
  Recorder* doomed = recorder("Doomed", tree->get_root());
  // The tree is running, so adding Doomed has already recorded its enter and ready events. They
  // are thrown away here.
  take_events();
  // A node queued before the frame still gets its physics and process calls. It is freed after the
  // process phase and before drawing, so there is no "Doomed:draw".
  doomed->queue_free();
  tree->process_frame(1.0 / 60.0);
  EXPECT_EQ(take_events(),
            (std::vector<std::string>{"A:physics", "B:physics", "Doomed:physics", "A:process", "B:process",
                                      "Doomed:process", "Doomed:exit", "A:draw", "B:draw"}));
  ASSERT_EQ(a->get_draw_commands().size(), 1u);
  EXPECT_EQ(std::get<DrawCircle>(a->get_draw_commands()[0]).radius, 3.0f);
  // No redraw without a request.
  tree->process_frame(1.0 / 60.0);
  EXPECT_EQ(take_events(), (std::vector<std::string>{"A:physics", "B:physics", "A:process", "B:process"}));
  a->queue_redraw();
  a->queue_redraw();
  // A delta of zero runs no physics step, and two redraw requests lead to one draw. With the draw
  // of the first frame that makes a count of 2.
  tree->process_frame(0);
  EXPECT_EQ(take_events(), (std::vector<std::string>{"A:process", "B:process", "A:draw"}));
  EXPECT_EQ(a->get_draw_count(), 2);
}

// A step takes 1/60 s, about 0.0167. The first 0.01 is too little, the second makes 0.02, which
// gives one step and leaves 0.0033. Adding 0.05 gives three steps with the same rest. A negative
// delta gives none. Ten seconds would be 600 steps but stop at 8, and the excess is dropped, since
// the next 1/60 gives one step and not 8 again.
TEST_F(SceneTreeTest, PhysicsStepsFollowAccumulatedTime) {
  Recorder* node = recorder("N", tree->get_root());
  tree->start();
  struct Case {
    double delta;
    int steps;
  };
  // Deltas in sequence; the accumulator carries over.
  const Case cases[] = {{1.0 / 60.0, 1}, {0.01, 0}, {0.01, 1}, {0.05, 3},      {0.0, 0},
                        {1.0 / 30.0, 2}, {-1.0, 0}, {10.0, 8}, {1.0 / 60.0, 1}};
  for (const Case& c : cases) {
    const uint64_t before = tree->get_physics_frames();
    take_events();
    tree->process_frame(c.delta);
    EXPECT_EQ(tree->get_physics_frames() - before, static_cast<uint64_t>(c.steps)) << c.delta;
    // The process phase runs once per frame whatever the delta, also for zero and negative ones.
    EXPECT_EQ(std::count(events.begin(), events.end(), "N:process"), 1) << c.delta;
  }
  EXPECT_EQ(node->get_process_delta_time(), 1.0 / 60.0);
}

TEST_F(SceneTreeTest, PhaseSnapshotSkipsFreedAndDefersAdded) {
  Recorder* first = recorder("First", tree->get_root());
  Recorder* second = recorder("Second", tree->get_root());
  Recorder* third = recorder("Third", tree->get_root());
  tree->start();
  first->on_event = [&](Recorder& self, const char* what) {
    // The counter already reads 1 during the first process phase, so the hook changes the tree in
    // that frame alone. In the second frame it would delete the same node again.
    if (std::string(what) != "process" || tree->get_process_frames() != 1) return;
    // Second and Third were due in this phase after First. One is now deleted and the other out of
    // the tree, so neither may be called.
    memdelete(second);
    // The new node enters and is ready at once and is drawn in this frame, but its first process
    // call comes in the next one.
    recorder("Added", &self);
    third->get_parent()->remove_child(third);
  };
  take_events();
  tree->process_frame(0);
  EXPECT_EQ(take_events(), (std::vector<std::string>{"First:process", "Second:exit", "Added:enter", "Added:ready",
                                                     "Third:exit", "First:draw", "Added:draw"}));
  tree->process_frame(0);
  EXPECT_EQ(take_events(), (std::vector<std::string>{"First:process", "Added:process"}));
  // Third was taken out of the tree, which therefore no longer frees it.
  memdelete(third);
}

// Leaving and entering again within the phase costs the node its call in that phase, though it was
// in the tree both when the phase began and when its turn came. It is still drawn in the same
// frame.
TEST_F(SceneTreeTest, ANodeMovedDuringAPhaseIsFirstCalledInTheNextOne) {
  Recorder* first = recorder("First", tree->get_root());
  Node* holder = memnew(Node);
  tree->get_root()->add_child(holder);
  Recorder* moved = recorder("Moved", tree->get_root());
  tree->start();
  first->on_event = [&](Recorder&, const char* what) {
    if (std::string(what) != "process" || tree->get_process_frames() != 1) return;
    moved->get_parent()->remove_child(moved);
    holder->add_child(moved);
  };
  take_events();
  tree->process_frame(0);
  EXPECT_EQ(take_events(),
            (std::vector<std::string>{"First:process", "Moved:exit", "Moved:enter", "First:draw", "Moved:draw"}));
  tree->process_frame(0);
  EXPECT_EQ(take_events(), (std::vector<std::string>{"First:process", "Moved:process"}));
}

// A C++ subclass that skips GDCLASS still gets its own override called.
class UndeclaredRecorder : public Recorder {
 public:
  // Writes its own text without going through note(), so the check can tell this override from the
  // one in Recorder.
  void _process(double) override { events.push_back("undeclared:process"); }
};

TEST_F(SceneTreeTest, AnOverrideInASubclassWithoutClassIdentityIsStillCalled) {
  tree->get_root()->add_child(memnew(UndeclaredRecorder));
  tree->start();
  take_events();
  tree->process_frame(0);
  EXPECT_EQ(std::count(events.begin(), events.end(), "undeclared:process"), 1);
}

// Per-frame calls are switched on by having the override: Idle has none and is off, Recorder is on
// without asking.
TEST_F(SceneTreeTest, NodesWithoutCallbacksAreNotCalled) {
  Idle* idle = memnew(Idle);
  tree->get_root()->add_child(idle);
  tree->start();
  EXPECT_FALSE(idle->is_processing());
  EXPECT_FALSE(idle->is_physics_processing());
  Recorder* r = recorder("R", tree->get_root());
  EXPECT_TRUE(r->is_processing());
  // Turns off the process call alone. The physics call and the draw still come.
  r->set_process(false);
  take_events();
  tree->process_frame(1.0 / 60.0);
  EXPECT_EQ(take_events(), (std::vector<std::string>{"R:physics", "R:draw"}));
}

TEST_F(SceneTreeTest, FatalErrorInACallbackIsReportedAndTheFrameGoesOn) {
  Recorder* a = recorder("A", tree->get_root());
  recorder("B", tree->get_root());
  tree->start();
  a->on_event = [](Recorder&, const char* what) {
    // The hook fails after the event was stored, so "A:process" is still in the list. The rest of
    // the frame, including A's own draw, must follow.
    if (std::string(what) == "process") fatal("runtime used before it exists");
  };
  take_events();
  tree->process_frame(0);
  EXPECT_EQ(take_events(), (std::vector<std::string>{"A:process", "B:process", "A:draw", "B:draw"}));
  EXPECT_EQ(log.count(LogKind::ERROR, "Failed call to Recorder::_process: runtime used before it exists"), 1u);
}

// quit marks the end without cutting the frame short: B is still processed, A is freed and B is
// drawn. The later code replaces the earlier one, so 3 is kept, and process_frame returns true to
// tell the caller to stop.
TEST_F(SceneTreeTest, QuitLetsTheFrameFinish) {
  Recorder* a = recorder("A", tree->get_root());
  recorder("B", tree->get_root());
  tree->start();
  a->on_event = [&](Recorder& self, const char* what) {
    if (std::string(what) == "process") {
      self.get_tree()->quit(1);
      self.get_tree()->quit(3);
      self.queue_free();
    }
  };
  take_events();
  EXPECT_TRUE(tree->process_frame(0));
  EXPECT_EQ(take_events(), (std::vector<std::string>{"A:process", "B:process", "A:exit", "B:draw"}));
  EXPECT_EQ(tree->get_exit_code(), 3);
}

TEST_F(SceneTreeTest, AutoloadsAreMadeByClassNameInTheirOrder) {
  ClassDB::register_class<Recorder>();
  Node* world = tree->add_autoload("World", "Recorder");
  Node* bridge = tree->add_autoload("GameBridge", "Recorder");
  // An unknown class and a class that is no node both give null and add no child, so World and
  // GameBridge keep places 0 and 1.
  EXPECT_EQ(tree->add_autoload("Missing", "NoSuchClass"), nullptr);
  EXPECT_EQ(tree->add_autoload("Tree", "SceneTree"), nullptr);
  tree->start();
  ASSERT_NE(world, nullptr);
  EXPECT_EQ(tree->get_root()->get_child(0), world);
  EXPECT_EQ(tree->get_root()->get_child(1), bridge);
  EXPECT_EQ(take_events(),
            (std::vector<std::string>{"World:enter", "GameBridge:enter", "World:ready", "GameBridge:ready"}));
  EXPECT_EQ(world->get_node_or_null("/root/GameBridge"), bridge);
  // The class registry is shared by all tests, so the entry is taken out again.
  ClassDB::unregister_class("Recorder");
}

// Idle has no overrides, so the calls seen here can come only from the functions that the
// registration hands out by name.
TEST_F(SceneTreeTest, RegisteredVirtualsDriveAnExtensionClass) {
  ClassRegistration registration;
  registration.name = Idle::get_class_static();
  registration.parent = "Node";
  registration.create = [](bool) -> Object* { return memnew(Idle); };
  registration.get_virtual = [](const StringName& name) -> VirtualCall {
    // An empty result means that the class does not implement the method. Half a second brings
    // physics steps too, but they leave no event because _physics_process is not offered.
    if (name != StringName("_ready") && name != StringName("_process")) return {};
    // The name is captured by value, so one lambda serves both methods. _ready has no arguments,
    // while _process gets the delta, which gives "(0.5)".
    return [name](Object& self, std::span<const Variant* const> args) {
      std::string text = Object::cast_to<Node>(&self)->get_name().str() + ":" + name.str();
      if (!args.empty()) text += "(" + args[0]->stringify().str() + ")";
      events.push_back(text);
      return Variant();
    };
  };
  ASSERT_TRUE(ClassDB::register_class(registration).has_value());
  Node* node = tree->add_autoload("Scripted", "Idle");
  tree->start();
  tree->process_frame(0.5);
  EXPECT_EQ(take_events(), (std::vector<std::string>{"Scripted:_ready", "Scripted:_process(0.5)"}));
  // The node goes before the class it was made from is unregistered.
  memdelete(node);
  ClassDB::unregister_class("Idle");
}

TEST_F(SceneTreeTest, JustPressedHoldsForTheStepAndPhaseOfThePress) {
  Input* input = Input::get_singleton();
  Recorder* probe = recorder("Probe", tree->get_root());
  tree->start();
  enum class When { BEFORE_FRAME, DURING_PHYSICS, DURING_PROCESS };
  struct Case {
    When when;
    // Read in the physics step and process phase of the press frame, then of the next frame.
    bool physics_now, process_now, physics_next, process_next;
  };
  // A press during the process phase comes too late for that frame's physics step, so the next
  // step still reports it, while the next process phase does not. A press before or during the
  // physics step is seen by both in the same frame and by neither in the next.
  const Case cases[] = {
      {When::BEFORE_FRAME, true, true, false, false},
      {When::DURING_PHYSICS, true, true, false, false},
      {When::DURING_PROCESS, false, true, true, false},
  };
  for (const Case& c : cases) {
    // The action is still held at the end of a pass, so it is cleared here to make the next press
    // a new one.
    input->reset_state();
    std::vector<bool> physics_reads, process_reads;
    bool pressed = false;
    probe->on_event = [&](Recorder&, const char* what) {
      const std::string phase(what);
      if (phase != "physics" && phase != "process") return;
      const bool press_here = (c.when == When::DURING_PHYSICS && phase == "physics") ||
                              (c.when == When::DURING_PROCESS && phase == "process");
      // The phase comes round in both frames, and the flag keeps the press to the first. It is
      // made before the read below, so the same callback must already see it.
      if (press_here && !pressed) {
        input->action_press("dock");
        pressed = true;
      }
      (phase == "physics" ? physics_reads : process_reads).push_back(input->is_action_just_pressed("dock"));
    };
    if (c.when == When::BEFORE_FRAME) input->action_press("dock");
    // A delta of 1/60 gives one physics step per frame, so index 0 of the reads is the frame of
    // the press and index 1 the one after.
    tree->process_frame(1.0 / 60.0);
    tree->process_frame(1.0 / 60.0);
    const int which = static_cast<int>(c.when);
    ASSERT_EQ(physics_reads.size(), 2u) << which;
    ASSERT_EQ(process_reads.size(), 2u) << which;
    EXPECT_EQ(physics_reads[0], c.physics_now) << which;
    EXPECT_EQ(process_reads[0], c.process_now) << which;
    EXPECT_EQ(physics_reads[1], c.physics_next) << which;
    EXPECT_EQ(process_reads[1], c.process_next) << which;
    EXPECT_TRUE(input->is_action_pressed("dock"));
  }
  // The hook refers to locals of the loop body that no longer exist, so it is removed before the
  // node can call it again.
  probe->on_event = nullptr;
  input->action_release("dock");
  EXPECT_FALSE(input->is_action_pressed("dock"));
  input->set_key_pressed(KEY_3, true);
  EXPECT_TRUE(input->is_key_pressed(KEY_3));
  EXPECT_FALSE(input->is_mouse_button_pressed(MOUSE_BUTTON_RIGHT));
}

TEST_F(SceneTreeTest, GlobalTransformsComposeThroughCanvasItems) {
  Node2D* parent = memnew(Node2D);
  tree->get_root()->add_child(parent);
  parent->set_position(Vector2(100, 0));
  parent->set_rotation(static_cast<float>(M_PI / 2));
  Node2D* child = memnew(Node2D);
  parent->add_child(child);
  child->set_position(Vector2(10, 0));
  child->set_rotation(0.25f);
  // The parent's quarter turn carries the child's offset (10, 0) to (0, 10), and adding the
  // parent's position gives (100, 10). The rotations simply add up.
  const Vector2 global = child->get_global_position();
  EXPECT_NEAR(global.x, 100, 1e-4);
  EXPECT_NEAR(global.y, 10, 1e-4);
  EXPECT_NEAR(child->get_global_rotation(), M_PI / 2 + 0.25, 1e-5);
  // The point lies 10 beyond the child along the parent's turned x axis. The child's own turn of
  // 0.25 then leaves 10 * cos(0.25), about 9.69, on its x axis.
  const Vector2 local = child->to_local(Vector2(100, 20));
  EXPECT_NEAR(local.x, 10 * std::cos(0.25f), 1e-3);
  child->set_global_position(Vector2(0, 0));
  EXPECT_NEAR(child->get_global_position().x, 0, 1e-4);
  // A plain Node ends the chain.
  Node* plain = memnew(Node);
  // A plain Node has no transform to pass on, so the node below it starts afresh and its global
  // position equals its local one.
  child->add_child(plain);
  Node2D* below_plain = memnew(Node2D);
  plain->add_child(below_plain);
  below_plain->set_position(Vector2(5, 6));
  EXPECT_EQ(below_plain->get_global_position(), Vector2(5, 6));
}

TEST_F(SceneTreeTest, RandomNumbersRepeatAfterSeeding) {
  UtilityFunctions::seed(1234);
  const double a = UtilityFunctions::randf();
  const int64_t b = UtilityFunctions::randi_range(10000, 99999);
  // The same seed repeats the sequence, so the calls below must come in the same order as the
  // first two.
  UtilityFunctions::seed(1234);
  EXPECT_EQ(UtilityFunctions::randf(), a);
  EXPECT_EQ(UtilityFunctions::randi_range(10000, 99999), b);
  for (int i = 0; i < 1000; ++i) {
    const double f = UtilityFunctions::randf();
    EXPECT_GE(f, 0.0);
    EXPECT_LT(f, 1.0);
    // The bounds may come in either order: 3 and 1 mean 1 to 3, both included. The float ranges
    // leave out their upper end.
    const int64_t r = UtilityFunctions::randi_range(3, 1);
    EXPECT_GE(r, 1);
    EXPECT_LE(r, 3);
    const double g = UtilityFunctions::randf_range(0.3, 1.2);
    EXPECT_GE(g, 0.3);
    EXPECT_LT(g, 1.2);
  }
  EXPECT_EQ(UtilityFunctions::randi_range(5, 5), 5);
}

}  // namespace

TEST_F(SceneTreeTest, ASecondTreeIsAFatalErrorAndTheFirstStaysCurrent) {
  // The constructor throws, so `second` never exists and no destructor runs that could disturb the
  // first tree. That tree then starts and runs a frame, which returns false because nobody asked
  // to quit.
  EXPECT_THROW(SceneTree second, godot::FatalError);
  tree->start();
  EXPECT_FALSE(tree->process_frame(1.0 / 60.0));
}
