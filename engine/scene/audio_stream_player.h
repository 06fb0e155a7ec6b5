// Plays a sound stream. Headless the player records each play (with the
// path of the stream it had, empty without one) and counts plays even
// without a stream, which plays nothing. Playback advances in the engine's
// own processing of the process phase; a stream with a length stops at its
// end and emits "finished". With `autoplay`, playing starts on tree entry.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/resources/audio_stream.h"
#include "engine/scene/node.h"

namespace godot {

class AudioStreamPlayer : public Node {
  GDCLASS(AudioStreamPlayer, Node)

 public:
  AudioStreamPlayer();

  // Changing the stream stops the playing one.
  void set_stream(const Ref<AudioStream>& stream);
  Ref<AudioStream> get_stream() const;
  void play(float from_position = 0.0f);
  void stop();
  bool is_playing() const;
  float get_playback_position() const;
  void set_volume_db(float volume_db);
  float get_volume_db() const;
  void set_autoplay(bool enabled);
  bool is_autoplay_enabled() const;

  // Headless inspection: every play call, oldest first, as the stream's
  // resource path ("" without a stream).
  const std::vector<String>& get_play_history() const;
  int64_t get_play_count() const;

 protected:
  static void _bind_methods();
  void _notify_entered_tree() override;
  void _internal_process(double delta) override;

 private:
  Ref<AudioStream> stream_;
  std::vector<String> play_history_;
  double position_ = 0;
  float volume_db_ = 0;
  bool playing_ = false;
  bool autoplay_ = false;
};

}  // namespace godot
