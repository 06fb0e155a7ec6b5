// The radar minimap: a 512 x 512 picture painted on the CPU, one world unit
// per pixel around a centre position: black background, the sector grid, a
// dot per radar point and a white dot at the centre.
#pragma once

#include <cstdint>
#include <vector>

#include "client/entry/class_documentation.h"
#include "engine/gui/containers.h"
#include "engine/resources/image_texture.h"
#include "engine/variant/array.h"

namespace kest::client::hud {

struct RadarView {
  godot::Vector2 center_position;
  int32_t sector_width = 1000;
  int32_t sector_height = 1000;
  godot::Color grid_color = godot::Color(1, 1, 1, 1);
};

struct RadarPoint {
  godot::Vector2 position;
  godot::Color color = godot::Color(1, 1, 1, 1);
};

// The points of the array that are dictionaries, in order. A point without
// "position" is at (0, 0) with a warning; one whose "position" is not a
// Vector2 or "color" not a Color is a broken contract (fatal error).
std::vector<RadarPoint> read_radar_points(const godot::Array& points);
// Paints the whole picture into `image` (512 x 512). A sector size below 1
// counts as 1.
void paint_radar(godot::Image& image, const RadarView& view, const std::vector<RadarPoint>& points);

class KestRadar : public godot::PanelContainer {
  GDCLASS(KestRadar, godot::PanelContainer)

 public:
  // Registered at the Editor level.
  static ClassDocumentation class_documentation();
  static constexpr int64_t SIZE = 512;

  void set_radar_points(const godot::Array& points);
  void set_sector_size(int32_t width, int32_t height);
  void set_grid_color(const godot::Color& color);

  void set_center_position(const godot::Vector2& position) { view_.center_position = position; }
  godot::Vector2 get_center_position() const { return view_.center_position; }
  void set_sector_width(int32_t width) { view_.sector_width = width; }
  int32_t get_sector_width() const { return view_.sector_width; }
  void set_sector_height(int32_t height) { view_.sector_height = height; }
  int32_t get_sector_height() const { return view_.sector_height; }
  godot::Color get_grid_color() const { return view_.grid_color; }
  godot::Array get_radar_points() const { return radar_points_; }
  // Null before ready.
  godot::Ref<godot::ImageTexture> get_radar_texture() const { return texture_; }

  void _ready() override;

 protected:
  static void _bind_methods();

 private:
  void update_display();

  RadarView view_;
  godot::Array radar_points_;
  godot::Ref<godot::Image> image_;
  godot::Ref<godot::ImageTexture> texture_;
};

}  // namespace kest::client::hud
