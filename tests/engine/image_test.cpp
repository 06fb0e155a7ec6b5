/*
 * Checks how images store colours and how textures copy them, using small images made in memory.
 * Refused calls are judged by a null result or a captured error message.
 */
#include <gtest/gtest.h>

#include "engine/core/logging.h"
#include "engine/core/main_thread.h"
#include "engine/resources/image_texture.h"

using namespace godot;

namespace {

class ImageTest : public ::testing::Test {
 protected:
  void SetUp() override { internal::set_main_thread(); }
  LogCapture log;
};

TEST_F(ImageTest, PixelsStoreEightBitsPerChannel) {
  Ref<Image> image = Image::create(4, 3, false, Image::FORMAT_RGBA8);
  ASSERT_TRUE(image.is_valid());
  // The last pixel of a 4 by 3 image; a new image starts out transparent black.
  EXPECT_EQ(image->get_pixel(3, 2), Color(0, 0, 0, 0));
  image->fill(Color(0, 0, 0, 1));
  image->set_pixel(1, 2, Color(1.0f, 0.5f, -1.0f, 2.0f));
  // Channels are clamped to 0..1 and then scaled: 0.5 * 255 = 127.5 is cut to 0x7F, -1 becomes
  // 0x00 and 2 becomes 0xFF. Red is the highest byte.
  EXPECT_EQ(image->get_pixel_rgba32(1, 2), 0xFF7F00FFu);
  EXPECT_EQ(image->get_pixel(0, 0), Color(0, 0, 0, 1));
  image->set_pixel(4, 0, Color(1, 1, 1));
  EXPECT_TRUE(log.contains(LogKind::ERROR, "outside the image"));
}

TEST_F(ImageTest, TexturesKeepACopyUntilUpdated) {
  Ref<Image> image = Image::create_empty(2, 2, false, 5);
  Ref<ImageTexture> texture = ImageTexture::create_from_image(image);
  ASSERT_TRUE(texture.is_valid());
  EXPECT_EQ(texture->get_width(), 2);
  image->set_pixel(0, 0, Color(1, 1, 1));
  // Still zero, as the write above went to the source image.
  EXPECT_EQ(texture->get_image()->get_pixel_rgba32(0, 0), 0u);
  texture->update(image);
  EXPECT_EQ(texture->get_image()->get_pixel_rgba32(0, 0), 0xFFFFFFFFu);

  texture->update(Image::create(3, 2, false, 5));
  EXPECT_TRUE(log.contains(LogKind::ERROR, "size differs"));
  EXPECT_TRUE(ImageTexture::create_from_image(Ref<Image>()).is_null());
  EXPECT_TRUE(Image::create(0, 5, false, 5).is_null());
  EXPECT_TRUE(Image::create(5, 5, false, 4).is_null());
}

}  // namespace
