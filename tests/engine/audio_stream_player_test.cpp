/*
 * Checks when an audio player counts, starts and ends its plays, using placeholder streams in
 * place of real sound files. The fixture puts one player into a running scene tree, and stream_at
 * registers a path as a placeholder and loads it. Time passes only through process_frame, so the
 * tests decide exactly when a stream reaches its end. The last test covers the loader alone: which
 * class a path's file type gives, and what happens for a type without a placeholder.
 */
#include "engine/scene/audio_stream_player.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/resources/audio_stream.h"
#include "engine/resources/resource_loader.h"
#include "engine/scene/scene_tree.h"

using namespace godot;

namespace {

// Tells a stream that ran out from one that was stopped, by counting arrivals of "finished". The
// method is bound because the Callable finds it by name.
class FinishedCounter : public Node {
  GDCLASS(FinishedCounter, Node)

 public:
  int finished = 0;
  void on_finished() { ++finished; }

 protected:
  static void _bind_methods() { ClassDB::bind_method(D_METHOD("on_finished"), &FinishedCounter::on_finished); }
};

class AudioStreamPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    internal::set_main_thread();
    tree = std::make_unique<SceneTree>();
    tree->start();
    player = memnew(AudioStreamPlayer);
    tree->get_root()->add_child(player);
  }

  // The path must be registered before it is loaded. A failed registration is only an EXPECT here,
  // because an ASSERT cannot be used in a function that returns a value.
  Ref<AudioStream> stream_at(const char* path) {
    ResourceLoader* loader = ResourceLoader::get_singleton();
    EXPECT_TRUE(loader->register_placeholder(path));
    return Ref<AudioStream>(loader->load(path));
  }

  // Declared before the tree, so it is constructed earlier and destroyed after it.
  LogCapture capture;
  std::unique_ptr<SceneTree> tree;
  AudioStreamPlayer* player = nullptr;
};

TEST_F(AudioStreamPlayerTest, EveryPlayIsCountedWithTheStreamItHad) {
  player->play();  // no stream: counted, nothing plays
  EXPECT_FALSE(player->is_playing());
  const Ref<AudioStream> key = stream_at("res://sounds/key.wav");
  // Stream and play are reached by name here, so the bound property and method are tested along
  // with the direct calls.
  player->set("stream", Variant(key));
  player->call("play");
  EXPECT_TRUE(player->is_playing());
  player->play(0.5f);
  // Three plays: one without a stream, one through call, and one while the player was already
  // playing. Each adds its own history entry, the stream's path or an empty string when there was
  // none.
  EXPECT_EQ(player->get_play_count(), 3);
  EXPECT_EQ(player->get_play_history(),
            (std::vector<String>{String(), String("res://sounds/key.wav"), String("res://sounds/key.wav")}));
  player->set_stream(Ref<AudioStream>());  // a new stream stops the old one
  EXPECT_FALSE(player->is_playing());
}

TEST_F(AudioStreamPlayerTest, AStreamWithALengthStopsAtItsEndWithFinished) {
  if (!ClassDB::class_exists("FinishedCounter")) ClassDB::register_class<FinishedCounter>();
  FinishedCounter* counter = memnew(FinishedCounter);
  tree->get_root()->add_child(counter);
  player->connect("finished", Callable(counter, "on_finished"));
  const Ref<AudioStream> pop = stream_at("res://sounds/pop.ogg");
  // The length is what lets the stream end: 0.1 s is two frames of 0.05 s.
  pop->set_placeholder_length(0.1);
  player->set_stream(pop);
  player->play();
  std::vector<bool> playing;
  for (int frame = 0; frame < 3; ++frame) {
    tree->process_frame(0.05);
    playing.push_back(player->is_playing());
  }
  // The first frame leaves the stream at 0.05 s, still playing. The second reaches 0.1 s exactly,
  // which already counts as the end, and the third must not emit the signal again.
  EXPECT_EQ(playing, (std::vector<bool>{true, false, false}));
  EXPECT_EQ(counter->finished, 1);
  player->play();
  player->stop();  // stopping is no end of the stream
  // Longer than the whole stream, so a stopped player that still kept time would emit "finished" a
  // second time here.
  tree->process_frame(0.2);
  EXPECT_EQ(counter->finished, 1);
}

TEST_F(AudioStreamPlayerTest, AutoplayStartsOnEnteringTheTree) {
  AudioStreamPlayer* intro = memnew(AudioStreamPlayer);
  intro->set_stream(stream_at("res://sounds/intro.mp3"));
  // Stream and autoplay are both set before the player is added, because entering the tree is the
  // moment that starts it.
  intro->set_autoplay(true);
  EXPECT_FALSE(intro->is_playing());
  tree->get_root()->add_child(intro);
  EXPECT_TRUE(intro->is_playing());
}

TEST_F(AudioStreamPlayerTest, PlaceholdersTakeTheClassOfTheirFileType) {
  ResourceLoader* loader = ResourceLoader::get_singleton();
  struct Case {
    const char* path;
    const char* type;
  };
  for (const Case c :
       {Case{"res://resources/art/ui/square-panel.svg", "Texture2D"},
        Case{"res://resources/art/ui_icons/raw_ore.png", "Texture2D"},
        Case{"res://resources/fonts/TitilliumWeb-Bold.ttf", "FontFile"}, Case{"res://sounds/key.wav", "AudioStreamWAV"},
        Case{"res://sounds/pop.ogg", "AudioStreamOggVorbis"}, Case{"res://sounds/intro.mp3", "AudioStreamMP3"}}) {
    // These checks stop the test at once, since the loaded resource is dereferenced below.
    ASSERT_TRUE(loader->register_placeholder(c.path)) << c.path;
    const Ref<Resource> loaded = loader->load(c.path);
    ASSERT_TRUE(loaded.is_valid()) << c.path;
    EXPECT_EQ(loaded->get_class(), String(c.type)) << c.path;
    // The resource keeps the path it was loaded from, which is also what the play history lists.
    EXPECT_EQ(loaded->get_path(), String(c.path));
  }
  // A scene file has no placeholder class, so the call returns false, logs an error and leaves no
  // factory behind for the path.
  EXPECT_FALSE(loader->register_placeholder("res://scenes/ui/main_menu.tscn"));
  EXPECT_TRUE(capture.contains(LogKind::ERROR, "No placeholder resource"));
  EXPECT_FALSE(loader->has_factory("res://scenes/ui/main_menu.tscn"));
}

}  // namespace
