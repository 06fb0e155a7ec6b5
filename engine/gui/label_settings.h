// The shared look of Labels: font colour and size. A resource; a label that
// needs its own look gets its own copy through duplicate().
#pragma once

#include "engine/object/ref_counted.h"
#include "engine/variant/color.h"

namespace godot {

class LabelSettings : public RefCounted {
  GDCLASS(LabelSettings, RefCounted)

 public:
  void set_font_color(const Color& color);
  Color get_font_color() const;
  void set_font_size(int size);
  int get_font_size() const;

  // A copy with the same values (it holds no sub-resources).
  Ref<LabelSettings> duplicate(bool subresources = false) const;

 protected:
  static void _bind_methods();

 private:
  Color font_color_ = Color(1, 1, 1, 1);
  int font_size_ = 16;
};

}  // namespace godot
