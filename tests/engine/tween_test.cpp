// Tweens: linear steps in sequence, loops, callbacks, sub-property paths,
// the frame they first advance in, and their bound node's lifetime.
#include "engine/scene/tween.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/main_thread.h"
#include "engine/scene/node_2d.h"
#include "engine/scene/scene_tree.h"

using namespace godot;

namespace {

class Probe : public Node2D {
  GDCLASS(Probe, Node2D)

 public:
  int calls = 0;
  void poke() { ++calls; }
  void _process(double) override {
    if (tween_in_process) {
      // Cleared first so that later frames do not start another tween.
      tween_in_process = false;
      create_tween()->tween_property(this, "position", Vector2(10, 0), 1.0);
    }
  }
  bool tween_in_process = false;

 protected:
  static void _bind_methods() { ClassDB::bind_method(D_METHOD("poke"), &Probe::poke); }
};

class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    internal::set_main_thread();
    // Registration outlasts a single test while SetUp runs before each one, so the class is
    // registered only the first time.
    if (!ClassDB::class_exists("Probe")) ClassDB::register_class<Probe>();
    tree = std::make_unique<SceneTree>();
    tree->start();
    probe = memnew(Probe);
    tree->get_root()->add_child(probe);
  }
  std::unique_ptr<SceneTree> tree;
  Probe* probe = nullptr;
};

TEST_F(TweenTest, StepsRunInSequenceLinearlyAndEndExactlyAtTheirFinalValue) {
  const Ref<Tween> tween = probe->create_tween();
  tween->tween_property(probe, "scale", Vector2(3, 3), 1.0);
  tween->tween_property(probe, "scale", Vector2(1, 1), 0.5);
  // Half of the first second takes the scale from 1 to 2, midway to 3.
  tree->process_frame(0.5);
  EXPECT_NEAR(probe->get_scale().x, 2.0f, 1e-6);
  // The first step uses 0.5 of this delta and the remaining 0.25 carries over, half of the second
  // step: from 3 towards 1 gives 2.
  tree->process_frame(0.75);  // 0.25 into the second step, which starts from 3
  EXPECT_NEAR(probe->get_scale().x, 2.0f, 1e-6);
  tree->process_frame(0.25);
  EXPECT_EQ(probe->get_scale(), Vector2(1, 1));
  EXPECT_FALSE(tween->is_valid());
}

TEST_F(TweenTest, FramesWhoseDeltasReachTheDurationEndTheStep) {
  probe->create_tween()->tween_property(probe, "position", Vector2(6, 0), 0.5);
  // Thirty doubles of 1/60 need not sum to exactly 0.5, yet the step must end on the thirtieth
  // frame with the exact final value and no tween left running.
  for (int i = 0; i < 30; ++i) tree->process_frame(1.0 / 60);
  EXPECT_EQ(probe->get_position(), Vector2(6, 0));
  EXPECT_EQ(internal::running_tween_count(tree.get()), 0);
}

TEST_F(TweenTest, LoopsReplayTheWholeSequenceAndCallbacksRunInTurn) {
  const Ref<Tween> tween = probe->create_tween();
  tween->set_loops(3);
  tween->tween_property(probe, "rotation", 1.0, 0.1);
  tween->tween_callback(Callable(probe, "poke"));
  // Three loops of 0.1 seconds take about six frames of 0.05. Ten frames leave room to show that
  // no fourth poke follows.
  for (int i = 0; i < 10; ++i) tree->process_frame(0.05);
  EXPECT_EQ(probe->calls, 3);
  EXPECT_FALSE(tween->is_valid());
}

TEST_F(TweenTest, ASubPropertyPathMovesOneComponent) {
  // Red, green and blue start at 0.5, so a change to any of them would show. A quarter of the way
  // from 1 to 0 leaves alpha at 0.75.
  probe->set_modulate(Color(0.5f, 0.5f, 0.5f, 1.0f));
  probe->create_tween()->tween_property(probe, "modulate:a", 0.0, 1.0);
  tree->process_frame(0.25);
  EXPECT_EQ(probe->get_modulate(), Color(0.5f, 0.5f, 0.5f, 0.75f));
}

TEST_F(TweenTest, ATweenMadeDuringProcessAdvancesInThatFramesTweenPhase) {
  probe->tween_in_process = true;
  // The new tween receives this frame's whole delta, 0.5 of its 1 second, so x reaches 5 of 10.
  tree->process_frame(0.5);
  EXPECT_NEAR(probe->get_position().x, 5.0f, 1e-5);
}

TEST_F(TweenTest, ATweenWaitsOutsideTheTreeAndDiesWithItsNode) {
  auto* loose = memnew(Probe);
  const Ref<Tween> tween = loose->create_tween();
  tween->tween_property(loose, "position", Vector2(4, 0), 1.0);
  // Time spent outside the tree does not count: after the node is added, the next 0.5 seconds
  // moves it to 2 of 4, not to the end.
  tree->process_frame(0.5);
  EXPECT_EQ(loose->get_position(), Vector2(0, 0));
  tree->get_root()->add_child(loose);
  tree->process_frame(0.5);
  EXPECT_NEAR(loose->get_position().x, 2.0f, 1e-5);
  // The deletion is deferred, so frames are run before the check. The held reference keeps the
  // tween itself available to be asked.
  loose->queue_free();
  tree->process_frame(0.1);
  tree->process_frame(0.1);
  EXPECT_FALSE(tween->is_valid());
}

TEST_F(TweenTest, AnEmptyOrZeroLengthLoopingTweenEnds) {
  const Ref<Tween> empty = probe->create_tween();
  const Ref<Tween> instant = probe->create_tween();
  // Zero loops means endless repetition. The callback takes no time, so the passes would never use
  // up the frame's delta; the tween has to end after one poke.
  instant->set_loops(0);
  instant->tween_callback(Callable(probe, "poke"));
  tree->process_frame(0.1);
  EXPECT_FALSE(empty->is_valid());
  EXPECT_FALSE(instant->is_valid());
  EXPECT_EQ(probe->calls, 1);
}

}  // namespace
