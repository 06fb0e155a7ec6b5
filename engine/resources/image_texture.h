// A texture made from an Image; headless it keeps a copy of the pixels it
// was given, which tests read back through get_image().
#pragma once

#include "engine/resources/image.h"
#include "engine/resources/texture_2d.h"

namespace godot {

class ImageTexture : public Texture2D {
  GDCLASS(ImageTexture, Texture2D)

 public:
  // Null (reported) for a null image.
  static Ref<ImageTexture> create_from_image(const Ref<Image>& image);
  // The image must have the texture's size and format (reported otherwise).
  void update(const Ref<Image>& image);
  // A copy of the pixels last given.
  Ref<Image> get_image() const;

 protected:
  static void _bind_methods();

 private:
  Ref<Image> pixels_;
};

}  // namespace godot
