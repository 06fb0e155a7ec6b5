/*
 * Simulates playback by moving a position forward in time, without producing sound. play() logs
 * the call and starts the clock, _internal_process advances it, and stop() resets it. Every change
 * of stream goes through stop(), so a player without a stream is never playing.
 */
#include "engine/scene/audio_stream_player.h"

namespace godot {

// Processing stays on for good; _internal_process returns at once while nothing plays.
AudioStreamPlayer::AudioStreamPlayer() { set_process_internal(true); }

void AudioStreamPlayer::set_stream(const Ref<AudioStream>& stream) {
  internal::ensure_main_thread();
  // This stop emits no "finished"; that signal is kept for a stream that reaches its end.
  stop();
  stream_ = stream;
}

Ref<AudioStream> AudioStreamPlayer::get_stream() const {
  internal::ensure_main_thread();
  return stream_;
}

void AudioStreamPlayer::play(float from_position) {
  internal::ensure_main_thread();
  // Logged before the null test so that plays without a stream count too.
  play_history_.push_back(stream_.is_valid() ? stream_->get_path() : String());
  if (stream_.is_null()) return;
  // Negative start positions become 0. Calling play() during playback moves the position and goes
  // on from there.
  position_ = from_position > 0 ? from_position : 0;
  playing_ = true;
}

void AudioStreamPlayer::stop() {
  internal::ensure_main_thread();
  playing_ = false;
  position_ = 0;
}

bool AudioStreamPlayer::is_playing() const {
  internal::ensure_main_thread();
  return playing_;
}

float AudioStreamPlayer::get_playback_position() const {
  internal::ensure_main_thread();
  return static_cast<float>(position_);
}

void AudioStreamPlayer::set_volume_db(float volume_db) {
  internal::ensure_main_thread();
  volume_db_ = volume_db;
}

float AudioStreamPlayer::get_volume_db() const {
  internal::ensure_main_thread();
  return volume_db_;
}

void AudioStreamPlayer::set_autoplay(bool enabled) {
  internal::ensure_main_thread();
  autoplay_ = enabled;
}

bool AudioStreamPlayer::is_autoplay_enabled() const {
  internal::ensure_main_thread();
  return autoplay_;
}

const std::vector<String>& AudioStreamPlayer::get_play_history() const {
  internal::ensure_main_thread();
  return play_history_;
}

int64_t AudioStreamPlayer::get_play_count() const {
  internal::ensure_main_thread();
  return static_cast<int64_t>(play_history_.size());
}

void AudioStreamPlayer::_notify_entered_tree() {
  // There is no once-only guard, so each entry into the tree plays again from the start and adds
  // to the history.
  if (autoplay_) play();
}

void AudioStreamPlayer::_internal_process(double delta) {
  if (!playing_) return;
  position_ += delta;
  const double length = stream_.is_valid() ? stream_->get_length() : 0;
  // A stream with no known length runs until stop() is called. With length 2.0, position 1.95 and
  // a delta of 0.1, the position reaches 2.05 and playback ends.
  if (length <= 0 || position_ < length) return;
  // Stopping first lets a "finished" handler call play() again without having its new playback
  // reset afterwards.
  stop();
  emit_signal("finished");
}

void AudioStreamPlayer::_bind_methods() {
  ClassDB::bind_method(D_METHOD("play", "from_position"), &AudioStreamPlayer::play, DEFVAL(0.0));
  ClassDB::bind_method(D_METHOD("stop"), &AudioStreamPlayer::stop);
  ClassDB::bind_method(D_METHOD("is_playing"), &AudioStreamPlayer::is_playing);
  ClassDB::bind_method(D_METHOD("get_playback_position"), &AudioStreamPlayer::get_playback_position);
  ClassDB::bind_method(D_METHOD("set_stream", "stream"), &AudioStreamPlayer::set_stream);
  ClassDB::bind_method(D_METHOD("get_stream"), &AudioStreamPlayer::get_stream);
  ADD_PROPERTY(PropertyInfo(Variant::OBJECT, "stream", PROPERTY_HINT_RESOURCE_TYPE, "AudioStream",
                            PROPERTY_USAGE_DEFAULT, "AudioStream"),
               "set_stream", "get_stream");
  BIND_PROPERTY(PropertyInfo(Variant::FLOAT, "volume_db"), set_volume_db, get_volume_db);
  BIND_PROPERTY(PropertyInfo(Variant::BOOL, "autoplay"), set_autoplay, is_autoplay_enabled);
  ADD_SIGNAL(MethodInfo("finished"));
}

}  // namespace godot
