// A texture drawn from SVG text at the display's scale. Headless it records
// the source and the saturation it was given.
#pragma once

#include "engine/resources/texture_2d.h"

namespace godot {

class DPITexture : public Texture2D {
  GDCLASS(DPITexture, Texture2D)

 public:
  void set_source(const String& source) { source_ = source; }
  String get_source() const { return source_; }
  void set_saturation(float saturation) { saturation_ = saturation; }
  float get_saturation() const { return saturation_; }
  void set_base_scale(float scale) { base_scale_ = scale; }
  float get_base_scale() const { return base_scale_; }

 protected:
  static void _bind_methods();

 private:
  String source_;
  float saturation_ = 1.0f;
  float base_scale_ = 1.0f;
};

}  // namespace godot
