// A CPU-side picture of RGBA8 pixels (8 bits per channel: a colour written
// is read back quantized). Pixel (0, 0) is the top-left corner.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/resources/resource.h"
#include "engine/variant/color.h"

namespace godot {

class Image : public Resource {
  GDCLASS(Image, Resource)

 public:
  enum Format { FORMAT_RGBA8 = 5 };
  static constexpr int64_t MAX_SIDE = 16384;

  // Null (reported) for a size outside 1..MAX_SIDE or a format other than RGBA8.
  static Ref<Image> create(int64_t width, int64_t height, bool use_mipmaps, int64_t format);
  static Ref<Image> create_empty(int64_t width, int64_t height, bool use_mipmaps, int64_t format) {
    return create(width, height, use_mipmaps, format);
  }

  int64_t get_width() const { return width_; }
  int64_t get_height() const { return height_; }
  int64_t get_format() const { return FORMAT_RGBA8; }
  void fill(const Color& color);
  // Out-of-range pixels are reported and ignored.
  void set_pixel(int64_t x, int64_t y, const Color& color);
  Color get_pixel(int64_t x, int64_t y) const;
  // The part of the rectangle inside the image, every pixel set to `color`.
  void fill_rect(int64_t x, int64_t y, int64_t width, int64_t height, const Color& color);
  // The pixel as 0xRRGGBBAA.
  uint32_t get_pixel_rgba32(int64_t x, int64_t y) const;
  void copy_from(const Image& other);

 protected:
  static void _bind_methods();

 private:
  static uint32_t pack(const Color& color);

  int64_t width_ = 0;
  int64_t height_ = 0;
  std::vector<uint32_t> pixels_;  // 0xRRGGBBAA, row by row
};

}  // namespace godot
