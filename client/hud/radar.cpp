/*
 * Paints the radar in memory and uploads it to one lasting texture. _ready creates both, hands the
 * texture to the "%Texture" child and does the first paint; after that update_display reads the
 * script array into RadarPoints, has paint_radar redraw the whole image and updates the texture in
 * place. The setters for points, sector size and grid colour repaint at once, while those for the
 * centre and the single width and height only store, so call these first.
 */
#include "client/hud/radar.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "client/class_binding.h"
#include "client/engine_adapter.h"
#include "client/hud/child_lookup.h"
#include "core/util/exact_math.h"
#include "engine/gui/texture_rect.h"
#include "engine/variant/dictionary.h"

namespace kest::client::hud {

using godot::Color;
using godot::Image;
using godot::Variant;
using godot::Vector2;

namespace {

constexpr int64_t HALF = KestRadar::SIZE / 2;
// A point is kept while its dot can still show an edge pixel.
constexpr int64_t KEEP_MIN = -260;
// A dot's centre sits at offset + 256 and it reaches 4 pixels: -260 gives -4, which touches column
// 0, and 259 gives 515, which touches column 511.
constexpr int64_t KEEP_MAX = 259;

// The dot: every offset (i, j) within -4..4 with i² + j² <= 16, painted as
// one run of columns -w..w per row j = -4..4.
constexpr int64_t DOT_HALF_WIDTHS[9] = {0, 2, 3, 3, 4, 3, 3, 2, 0};

// Rounds down so that -0.5 falls in pixel -1; truncation would put it in pixel 0 together with
// 0.5.
int64_t floor_to_int(float value) { return core::saturating_cast<int32_t>(std::floor(value)); }

// C++ division truncates, so one is taken off when there is a remainder and the signs differ: -7 /
// 2 gives -3 and becomes -4.
int64_t floor_div(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

// Which of the 512 columns (or rows) the grid lines spaced `spacing` apart
// cover around `center`; each line paints five.
std::array<bool, KestRadar::SIZE> grid_bands(int64_t center, int32_t spacing) {
  std::array<bool, KestRadar::SIZE> band{};
  // A step of zero would divide by zero, and set_sector_width and set_sector_height store their
  // values unclamped, so the lower limit is needed here.
  const int64_t step = std::max<int32_t>(spacing, 1);
  const int64_t low = center - HALF;
  const int64_t high = center + HALF - 1;
  // Negating before and after floor_div rounds up, giving the first multiple of step not below
  // low. With center 100 and step 1000, low is -156, the first line is 0, middle is 156 and
  // indices 154 to 158 are set.
  for (int64_t line = -floor_div(-low, step) * step; line <= high; line += step) {
    const int64_t middle = line - low;
    for (int64_t at = std::max<int64_t>(middle - 2, 0); at <= std::min<int64_t>(middle + 2, KestRadar::SIZE - 1);
         ++at) {
      band[static_cast<std::size_t>(at)] = true;
    }
  }
  return band;
}

void paint_dot(Image& image, int64_t cx, int64_t cy, const Color& color) {
  for (int64_t j = -4; j <= 4; ++j) {
    const int64_t half = DOT_HALF_WIDTHS[j + 4];
    image.fill_rect(cx - half, cy + j, 2 * half + 1, 1, color);  // clipped to the image
  }
}

}  // namespace

std::vector<RadarPoint> read_radar_points(const godot::Array& points) {
  std::vector<RadarPoint> read;
  read.reserve(static_cast<std::size_t>(points.size()));
  for (int64_t i = 0; i < points.size(); ++i) {
    const Variant& entry = points[i];
    if (entry.get_type() != Variant::DICTIONARY) continue;
    static const Variant POSITION("position");
    static const Variant COLOR_KEY("color");
    const godot::Dictionary point = entry;
    RadarPoint radar_point;
    if (!point.has(POSITION)) {
      WARN_PRINT("Radar: radar point missing 'position' key, defaulting to (0,0)");
    } else {
      const Variant position = point.get(POSITION, Variant());
      if (position.get_type() != Variant::VECTOR2)
        engine_adapter::fatal("Radar: a radar point's 'position' is not a Vector2");
      radar_point.position = position;
    }
    // A missing colour leaves the default white, without a warning.
    if (point.has(COLOR_KEY)) {
      const Variant color = point.get(COLOR_KEY, Variant());
      if (color.get_type() != Variant::COLOR) engine_adapter::fatal("Radar: a radar point's 'color' is not a Color");
      radar_point.color = color;
    }
    read.push_back(radar_point);
  }
  return read;
}

// Works from back to front: background, grid, points in array order, then the centre dot, which
// therefore stays on top of the points.
void paint_radar(Image& image, const RadarView& view, const std::vector<RadarPoint>& points) {
  image.fill(Color(0, 0, 0, 1));
  const int64_t cx = floor_to_int(view.center_position.x);
  const int64_t cy = floor_to_int(view.center_position.y);
  const auto columns = grid_bands(cx, view.sector_width);
  const auto rows = grid_bands(cy, view.sector_height);
  for (int64_t at = 0; at < KestRadar::SIZE; ++at) {
    if (columns[static_cast<std::size_t>(at)]) image.fill_rect(at, 0, 1, KestRadar::SIZE, view.grid_color);
    if (rows[static_cast<std::size_t>(at)]) image.fill_rect(0, at, KestRadar::SIZE, 1, view.grid_color);
  }
  for (const RadarPoint& point : points) {
    // Point and centre are floored before subtracting, which matches the grid's whole-number
    // mapping: with a centre x of 100.7, a point at 130.2 gives 130 - 100 = 30 and column 286.
    const int64_t dx = floor_to_int(point.position.x) - cx;
    const int64_t dy = floor_to_int(point.position.y) - cy;
    if (dx < KEEP_MIN || dx > KEEP_MAX || dy < KEEP_MIN || dy > KEEP_MAX) continue;
    paint_dot(image, dx + HALF, dy + HALF, point.color);
  }
  paint_dot(image, HALF, HALF, Color(1, 1, 1, 1));
}

void KestRadar::set_radar_points(const godot::Array& points) {
  radar_points_ = points;
  update_display();
}

void KestRadar::set_sector_size(int32_t width, int32_t height) {
  view_.sector_width = std::max<int32_t>(width, 1);
  view_.sector_height = std::max<int32_t>(height, 1);
  update_display();
}

void KestRadar::set_grid_color(const Color& color) {
  view_.grid_color = color;
  update_display();
}

void KestRadar::update_display() {
  // Changes made outside the tree, before _ready or while hidden are stored and appear with the
  // next repaint.
  if (!is_inside_tree() || image_.is_null() || !is_visible()) return;
  // Read before painting: a broken point leaves the picture as it was.
  const std::vector<RadarPoint> points = read_radar_points(radar_points_);
  paint_radar(*image_, view_, points);
  if (texture_.is_valid()) texture_->update(image_);
}

void KestRadar::_ready() {
  godot::Ref<Image> image = Image::create(SIZE, SIZE, false, Image::FORMAT_RGBA8);
  if (image.is_null()) engine_adapter::fatal("KestRadar: the radar image could not be created");
  godot::Ref<godot::ImageTexture> texture = godot::ImageTexture::create_from_image(image);
  if (texture.is_null()) engine_adapter::fatal("KestRadar: the radar texture could not be created");
  // The child is optional: without it painting goes on and get_radar_texture still gives the
  // picture.
  if (auto* shown = find_child<godot::TextureRect>(*this, "%Texture")) shown->set_texture(texture);
  // Assigned only once both exist, since update_display takes a non-null image as the sign that it
  // can paint.
  image_ = image;
  texture_ = texture;
  update_display();
}

void KestRadar::_bind_methods() {
  using godot::ClassDB;
  using godot::PropertyInfo;
  ClassDB::bind_method(D_METHOD("set_sector_size", "width", "height"), &KestRadar::set_sector_size);
  bind_property(get_class_static(), PropertyInfo(Variant::VECTOR2, "center_position"), &KestRadar::set_center_position,
                &KestRadar::get_center_position);
  bind_property(get_class_static(), PropertyInfo(Variant::INT, "sector_width"), &KestRadar::set_sector_width,
                &KestRadar::get_sector_width);
  bind_property(get_class_static(), PropertyInfo(Variant::INT, "sector_height"), &KestRadar::set_sector_height,
                &KestRadar::get_sector_height);
  bind_property(get_class_static(), PropertyInfo(Variant::COLOR, "grid_color"), &KestRadar::set_grid_color,
                &KestRadar::get_grid_color, "color");
  bind_property(get_class_static(), script_property(Variant::ARRAY, "radar_points"), &KestRadar::set_radar_points,
                &KestRadar::get_radar_points, "points");
}

ClassDocumentation KestRadar::class_documentation() {
  return {KEST_CLASS_DOC(KestRadar, "Radar minimap — draws points and grid on a pixel image."), {}};
}

}  // namespace kest::client::hud
