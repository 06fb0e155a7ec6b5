// AnimatedSprite2D playback: autoplay on tree entry, frames by speed, the
// one "animation_finished" of a non-looping animation, stop and set_frame.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/main_thread.h"
#include "engine/scene/animated_sprite_2d.h"
#include "engine/scene/scene_tree.h"

using namespace godot;

namespace {

// Counts the signal's arrivals. The sprite reaches on_finished by name through a Callable, so the
// method must be bound and the class registered before a test emits anything.
class Listener : public Node {
  GDCLASS(Listener, Node)

 public:
  int finished = 0;
  void on_finished() { ++finished; }

 protected:
  static void _bind_methods() { ClassDB::bind_method(D_METHOD("on_finished"), &Listener::on_finished); }
};

class AnimatedSpriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    internal::set_main_thread();
    // Registration lasts for the whole process while SetUp runs for each test, hence the check.
    if (!ClassDB::class_exists("Listener")) ClassDB::register_class<Listener>();
    tree = std::make_unique<SceneTree>();
    tree->start();
    listener = memnew(Listener);
    tree->get_root()->add_child(listener);
  }
  // Returns a sprite that is not in the tree yet; the caller adds it, which is also what triggers
  // autoplay. The signal is connected here already, so a finish cannot come before the listener is
  // attached.
  AnimatedSprite2D* sprite(int64_t frames, double fps, bool loop, bool autoplay) {
    auto* made = memnew(AnimatedSprite2D);
    made->set_sprite_frames(SpriteFrames::with_frames("default", frames, fps, loop));
    if (autoplay) made->set_autoplay("default");
    made->connect("animation_finished", Callable(listener, "on_finished"));
    return made;
  }
  std::unique_ptr<SceneTree> tree;
  Listener* listener = nullptr;
};

TEST_F(AnimatedSpriteTest, AnAutoplayingOneShotFinishesOnceAfterAllItsFrames) {
  AnimatedSprite2D* made = sprite(4, 10.0, false, true);
  EXPECT_FALSE(made->is_playing());
  tree->get_root()->add_child(made);
  EXPECT_TRUE(made->is_playing());
  // Four frames at 10 per second last 0.4 s. After 0.25 s frame 2 shows, after 0.35 s the last
  // frame is still running, and after 0.45 s the end is passed and the signal fires.
  tree->process_frame(0.25);
  EXPECT_EQ(made->get_frame(), 2);
  tree->process_frame(0.1);
  EXPECT_EQ(listener->finished, 0);
  tree->process_frame(0.1);
  EXPECT_EQ(listener->finished, 1);
  // A finished one-shot holds its last frame instead of rewinding, and more time brings no second
  // signal.
  EXPECT_EQ(made->get_frame(), 3);
  EXPECT_FALSE(made->is_playing());
  tree->process_frame(1.0);
  EXPECT_EQ(listener->finished, 1);
}

TEST_F(AnimatedSpriteTest, ALoopingAnimationNeverFinishesAndStopRewinds) {
  AnimatedSprite2D* made = sprite(3, 10.0, true, true);
  tree->get_root()->add_child(made);
  // 0.45 s at 10 frames per second passes four whole frames, and 4 modulo 3 is frame 1. The large
  // step therefore has to wrap past the end within a single call.
  tree->process_frame(0.45);
  EXPECT_EQ(made->get_frame(), 1);
  EXPECT_EQ(listener->finished, 0);
  made->stop();
  EXPECT_EQ(made->get_frame(), 0);
  // Half a second would move a running animation on, so staying at 0 shows that stop halted
  // playback as well as rewinding it.
  tree->process_frame(0.5);
  EXPECT_EQ(made->get_frame(), 0);
}

TEST_F(AnimatedSpriteTest, SetFrameClampsToTheAnimationAndAMissingAnimationHasNoFrames) {
  AnimatedSprite2D* made = sprite(5, 10.0, true, false);
  tree->get_root()->add_child(made);
  // With five frames the valid range is 0 to 4, so 9 becomes 4 and -2 becomes 0.
  made->set_frame(9);
  EXPECT_EQ(made->get_frame(), 4);
  made->set_frame(-2);
  EXPECT_EQ(made->get_frame(), 0);
  EXPECT_EQ(made->get_sprite_frames()->get_frame_count("walk"), 0);
}

// Each step asks after a change made right after the same question was answered.
TEST(SpriteFramesTest, AnswersFollowChangesMadeAfterTheSameQuestion) {
  internal::set_main_thread();
  Ref<SpriteFrames> frames = SpriteFrames::with_frames("default", 3, 10.0, true);
  // Asked before "walk" exists, so that an answer remembered from here would be caught after the
  // animation is added.
  EXPECT_EQ(frames->get_frame_count("walk"), 0);
  frames->add_animation("walk");
  frames->add_frame("walk", Ref<Texture2D>());
  EXPECT_EQ(frames->get_frame_count("walk"), 1);
  EXPECT_EQ(frames->get_frame_count("default"), 3);
  frames->add_frame("default", Ref<Texture2D>(), 2.0f);
  EXPECT_EQ(frames->get_frame_count("default"), 4);
  // Index 3 is the frame just added, the only one given a duration of 2 here.
  EXPECT_FLOAT_EQ(frames->get_frame_duration("default", 3), 2.0f);
  frames->set_animation_speed("default", 4.0);
  EXPECT_DOUBLE_EQ(frames->get_animation_speed("default"), 4.0);
  frames->remove_animation("default");
  EXPECT_EQ(frames->get_frame_count("default"), 0);
  // The animation looped until it was removed; a missing one answers false.
  EXPECT_FALSE(frames->get_animation_loop("default"));
  frames->add_animation("default");
  EXPECT_EQ(frames->get_frame_count("default"), 0);
  // An animation added again under an old name starts afresh: it has no frames, and its speed is
  // the default 5, not the 4 set before the removal.
  EXPECT_DOUBLE_EQ(frames->get_animation_speed("default"), 5.0);
  EXPECT_EQ(frames->get_frame_count("walk"), 1);
}

TEST_F(AnimatedSpriteTest, PlaybackFollowsFramesAddedWhilePlaying) {
  AnimatedSprite2D* made = sprite(2, 10.0, true, false);
  tree->get_root()->add_child(made);
  made->play();
  tree->process_frame(0.1);
  EXPECT_EQ(made->get_frame(), 1);
  // The sprite plays from this same SpriteFrames object, so a frame added through the getter joins
  // the running animation.
  made->get_sprite_frames()->add_frame("default", Ref<Texture2D>());
  tree->process_frame(0.1);
  EXPECT_EQ(made->get_frame(), 2);  // the new third frame, not a loop back to 0
}

}  // namespace
