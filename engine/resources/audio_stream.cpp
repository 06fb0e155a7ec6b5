/*
 * Exposes the stream's length to ClassDB as a getter without a setter.
 */
#include "engine/resources/audio_stream.h"

#include "engine/object/class_db.h"

namespace godot {

void AudioStream::_bind_methods() { ClassDB::bind_method(D_METHOD("get_length"), &AudioStream::get_length); }

}  // namespace godot
