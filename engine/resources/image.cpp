/*
 * Stores a picture as one packed 32-bit value per pixel and converts to and from Color at the
 * edges. Writers go through pack, and get_pixel unpacks what get_pixel_rgba32 returns. Rows follow
 * each other without padding, so pixel (x, y) sits at y * width_ + x, and the size and the pixel
 * vector must change together.
 */
#include "engine/resources/image.h"

#include <algorithm>
#include <string>

#include "engine/object/class_db.h"

namespace godot {

namespace {

// Truncates instead of rounding: 0.5 becomes 127.5 and then 127. Values outside 0..1 are clamped,
// so 1.5 gives 255.
uint32_t channel_byte(float channel) {
  const float scaled = channel * 255.0f;
  if (!(scaled > 0)) return 0;  // NaN too
  return scaled >= 255.0f ? 255u : static_cast<uint32_t>(scaled);
}

}  // namespace

// Red lands in the top byte: Color(1, 0.5, 0, 1) packs to 0xFF7F00FF.
uint32_t Image::pack(const Color& color) {
  return (channel_byte(color.r) << 24) | (channel_byte(color.g) << 16) | (channel_byte(color.b) << 8) |
         channel_byte(color.a);
}

Ref<Image> Image::create(int64_t width, int64_t height, bool, int64_t format) {
  internal::ensure_main_thread();
  // Checking the sides first also bounds the product below, at most 16384 * 16384 = 268435456
  // pixels.
  ERR_FAIL_COND_V_MSG(width < 1 || height < 1 || width > MAX_SIDE || height > MAX_SIDE, Ref<Image>(),
                      "Image size " + std::to_string(width) + "x" + std::to_string(height) + " is out of range.");
  ERR_FAIL_COND_V_MSG(format != FORMAT_RGBA8, Ref<Image>(),
                      "Image format " + std::to_string(format) + " is not supported (RGBA8 only).");
  Ref<Image> image(memnew(Image));
  image->width_ = width;
  image->height_ = height;
  // Zero in all four channels makes a new image transparent black.
  image->pixels_.assign(static_cast<std::size_t>(width * height), 0);
  return image;
}

void Image::fill(const Color& color) {
  internal::ensure_main_thread();
  std::fill(pixels_.begin(), pixels_.end(), pack(color));
}

void Image::set_pixel(int64_t x, int64_t y, const Color& color) {
  internal::ensure_main_thread();
  ERR_FAIL_COND_MSG(x < 0 || y < 0 || x >= width_ || y >= height_,
                    "Pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is outside the image.");
  pixels_[static_cast<std::size_t>(y * width_ + x)] = pack(color);
}

// Clips instead of reporting: x = -2 with width 5 fills columns 0 to 2. A negative width or height
// counts as 0.
void Image::fill_rect(int64_t x, int64_t y, int64_t width, int64_t height, const Color& color) {
  internal::ensure_main_thread();
  const int64_t left = std::max<int64_t>(x, 0);
  const int64_t top = std::max<int64_t>(y, 0);
  const int64_t right = std::min(width_, x + std::max<int64_t>(width, 0));
  const int64_t bottom = std::min(height_, y + std::max<int64_t>(height, 0));
  const uint32_t value = pack(color);
  for (int64_t row = top; row < bottom; ++row) {
    // For a rectangle wholly left of the image, such as x = -10 with width 4, right is -6; max
    // makes the range empty instead of running backwards.
    std::fill(pixels_.begin() + row * width_ + left, pixels_.begin() + row * width_ + std::max(left, right), value);
  }
}

uint32_t Image::get_pixel_rgba32(int64_t x, int64_t y) const {
  internal::ensure_main_thread();
  ERR_FAIL_COND_V_MSG(x < 0 || y < 0 || x >= width_ || y >= height_, 0u,
                      "Pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is outside the image.");
  return pixels_[static_cast<std::size_t>(y * width_ + x)];
}

Color Image::get_pixel(int64_t x, int64_t y) const {
  const uint32_t value = get_pixel_rgba32(x, y);
  // A channel written as 0.5 was stored as 127 and reads back as about 0.498.
  return Color(static_cast<float>((value >> 24) & 0xFF) / 255.0f, static_cast<float>((value >> 16) & 0xFF) / 255.0f,
               static_cast<float>((value >> 8) & 0xFF) / 255.0f, static_cast<float>(value & 0xFF) / 255.0f);
}

void Image::copy_from(const Image& other) {
  internal::ensure_main_thread();
  width_ = other.width_;
  height_ = other.height_;
  pixels_ = other.pixels_;
}

void Image::_bind_methods() {
  ClassDB::bind_method(D_METHOD("get_width"), &Image::get_width);
  ClassDB::bind_method(D_METHOD("get_height"), &Image::get_height);
  ClassDB::bind_method(D_METHOD("get_format"), &Image::get_format);
  ClassDB::bind_method(D_METHOD("fill", "color"), &Image::fill);
  ClassDB::bind_method(D_METHOD("set_pixel", "x", "y", "color"), &Image::set_pixel);
  ClassDB::bind_method(D_METHOD("get_pixel", "x", "y"), &Image::get_pixel);
}

}  // namespace godot
