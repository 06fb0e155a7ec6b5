// Sound resources. Headless a stream is a placeholder with a length in
// seconds; nothing is decoded or heard.
#pragma once

#include "engine/resources/resource.h"

namespace godot {

class AudioStream : public Resource {
  GDCLASS(AudioStream, Resource)

 public:
  // 0: the stream has no known end.
  double get_length() const { return length_; }
  void set_placeholder_length(double seconds) { length_ = seconds > 0 ? seconds : 0; }

 protected:
  static void _bind_methods();

 private:
  double length_ = 0;
};

// The classes the importer gives .wav, .ogg and .mp3 files.
class AudioStreamWAV : public AudioStream {
  GDCLASS(AudioStreamWAV, AudioStream)

 protected:
  static void _bind_methods() {}
};

class AudioStreamOggVorbis : public AudioStream {
  GDCLASS(AudioStreamOggVorbis, AudioStream)

 protected:
  static void _bind_methods() {}
};

class AudioStreamMP3 : public AudioStream {
  GDCLASS(AudioStreamMP3, AudioStream)

 protected:
  static void _bind_methods() {}
};

}  // namespace godot
