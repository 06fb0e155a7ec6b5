/*
 * Keeps a private Image behind each texture and copies pixels both on the way in and on the way
 * out. Neither the caller's image nor one returned by get_image shares storage with the texture,
 * so only update changes its pixels.
 */
#include "engine/resources/image_texture.h"

#include "engine/object/class_db.h"

namespace godot {

namespace {

Ref<Image> copy_of(const Image& image) {
  Ref<Image> copy(memnew(Image));
  copy->copy_from(image);
  return copy;
}

}  // namespace

Ref<ImageTexture> ImageTexture::create_from_image(const Ref<Image>& image) {
  internal::ensure_main_thread();
  ERR_FAIL_COND_V_MSG(image.is_null(), Ref<ImageTexture>(), "Cannot create a texture from a null image.");
  Ref<ImageTexture> texture(memnew(ImageTexture));
  // Records the size that update later compares against.
  texture->set_placeholder_size(image->get_width(), image->get_height());
  texture->pixels_ = copy_of(*image);
  return texture;
}

void ImageTexture::update(const Ref<Image>& image) {
  internal::ensure_main_thread();
  ERR_FAIL_COND_MSG(image.is_null(), "Cannot update a texture from a null image.");
  ERR_FAIL_COND_MSG(image->get_width() != get_width() || image->get_height() != get_height(),
                    "The image's size differs from the texture's.");
  pixels_->copy_from(*image);
}

Ref<Image> ImageTexture::get_image() const {
  internal::ensure_main_thread();
  // A texture not made by create_from_image has no pixels yet and answers null.
  return pixels_.is_valid() ? copy_of(*pixels_) : Ref<Image>();
}

void ImageTexture::_bind_methods() {
  ClassDB::bind_method(D_METHOD("update", "image"), &ImageTexture::update);
  ClassDB::bind_method(D_METHOD("get_image"), &ImageTexture::get_image);
}

}  // namespace godot
