/*
 * Checks a radar that paints grid lines, coloured points and a white centre dot into a 512 by 512
 * image, pixel by pixel. World positions are taken relative to the floored centre position, which
 * lands on pixel 256. The setters repaint the image while the radar is visible, so a test changes
 * a value and then reads pixels from the radar's texture. Painting order matters: grid first, then
 * points in array order, then the centre dot.
 */
#include "client/hud/radar.h"

#include <set>

#include "engine/gui/texture_rect.h"
#include "engine/variant/dictionary.h"
#include "hud_fixture.h"

namespace kest::client::hud {
namespace {

using godot::Array;
using godot::Color;
using godot::Dictionary;
using godot::Vector2;

// Colours are packed as red, green, blue, alpha from the highest byte down, the form in which
// get_pixel_rgba32 is compared.
constexpr uint32_t BLACK = 0x000000FF;
constexpr uint32_t WHITE = 0xFFFFFFFF;
constexpr uint32_t GRID = 0x00FF00FF;  // green
constexpr uint32_t RED = 0xFF0000FF;
constexpr uint32_t BLUE = 0x0000FFFF;

Dictionary point(Vector2 position, Color color) {
  Dictionary d;
  d.set("position", position);
  d.set("color", color);
  return d;
}

class RadarTest : public testing::HudTest {
 protected:
  KestRadar* make_radar(bool with_texture = true) {
    radar = memnew(KestRadar);
    radar->set_name("Radar");
    if (with_texture) unique<godot::TextureRect>(radar, "Texture");
    root->add_child(radar);
    // The grid colour is set after the radar has entered the tree, which repaints it, so grid
    // pixels compare equal to GRID from the start.
    radar->set_grid_color(Color(0, 1, 0, 1));
    return radar;
  }
  uint32_t pixel(int64_t x, int64_t y) { return radar->get_radar_texture()->get_image()->get_pixel_rgba32(x, y); }
  // The columns of row `y` (or rows of column `x`) that hold `value`.
  std::set<int64_t> columns_at_row(int64_t y, uint32_t value) {
    godot::Ref<godot::Image> image = radar->get_radar_texture()->get_image();
    std::set<int64_t> found;
    for (int64_t x = 0; x < 512; ++x) {
      if (image->get_pixel_rgba32(x, y) == value) found.insert(x);
    }
    return found;
  }
  std::set<int64_t> rows_at_column(int64_t x, uint32_t value) {
    godot::Ref<godot::Image> image = radar->get_radar_texture()->get_image();
    std::set<int64_t> found;
    for (int64_t y = 0; y < 512; ++y) {
      if (image->get_pixel_rgba32(x, y) == value) found.insert(y);
    }
    return found;
  }

  KestRadar* radar = nullptr;
};

TEST_F(RadarTest, ReadyShowsTheGridThroughTheCentreAndTheCentreDot) {
  make_radar();
  EXPECT_EQ(radar->get_node<godot::TextureRect>("%Texture")->get_texture(),
            godot::Ref<godot::Texture2D>(radar->get_radar_texture()));
  // The line through 0 lies on column 256 and reaches two pixels to each side. Row 10 is far from
  // the horizontal line and the dot, so only vertical lines show there. With sectors of 1000, the
  // neighbouring lines fall outside the image.
  EXPECT_EQ(columns_at_row(10, GRID), (std::set<int64_t>{254, 255, 256, 257, 258}));
  EXPECT_EQ(rows_at_column(10, GRID), (std::set<int64_t>{254, 255, 256, 257, 258}));
  EXPECT_EQ(pixel(10, 10), BLACK);
  EXPECT_EQ(pixel(256, 256), WHITE);
  // The dot has radius 4, and its rim counts as inside since 16 is not greater than 16. This pixel
  // also lies in the horizontal grid band, so white here shows that the dot is painted over the
  // grid.
  EXPECT_EQ(pixel(256 + 4, 256), WHITE);
  EXPECT_EQ(pixel(256 + 3, 256 + 3), BLACK);  // outside the dot (9 + 9 > 16) and the grid bands
}

TEST_F(RadarTest, GridLinesFollowTheFlooredCentre) {
  make_radar();
  // The centre 999.5 is floored to 999, which puts the line at 1000 on column 257, a band from 255
  // to 259.
  radar->set("center_position", Vector2(999.5f, 0));
  radar->set_sector_size(1000, 1000);
  EXPECT_EQ(columns_at_row(10, GRID), (std::set<int64_t>{255, 256, 257, 258, 259}));
  // A negative centre tells flooring from truncation: -1.5 becomes -2, not -1, and the line at 0
  // moves to column 258.
  radar->set("center_position", Vector2(-1.5f, 0));
  radar->set_sector_size(100, 1000);
  // cx = -2: lines at -200, -100, 0, 100, 200 -> columns 58, 158, 258, 358, 458
  const std::set<int64_t> columns = columns_at_row(10, GRID);
  for (const int64_t line : {58, 158, 258, 358, 458}) {
    for (int64_t at = line - 2; at <= line + 2; ++at) EXPECT_TRUE(columns.contains(at)) << at;
  }
  // Five lines of five columns each, so no extra line was drawn.
  EXPECT_EQ(columns.size(), 25u);
}

TEST_F(RadarTest, PointsNearTheEdgeShowOnlyTheirInnerPixels) {
  make_radar();
  radar->set_sector_size(100000, 100000);  // no grid line in view but the centre's
  radar->set("center_position", Vector2(50000.5f, 50000.5f));
  Array points;
  // The centre is floored to 50000, so this point sits at column -4 and its radius of 4 just
  // reaches column 0. The next one, at -5, ends one pixel short. On the right, column 515 still
  // reaches 511 and column 516 does not. The offsets of +100 and -100 put the two points of each
  // side on rows 356 and 156, where they can be read apart.
  points.push_back(point(Vector2(50000 - 260, 50000 + 100), Color(1, 0, 0)));
  points.push_back(point(Vector2(50000 - 261, 50000 - 100), Color(1, 0, 0)));
  points.push_back(point(Vector2(50000 + 259, 50000 + 100), Color(0, 0, 1)));
  points.push_back(point(Vector2(50000 + 260, 50000 - 100), Color(0, 0, 1)));
  radar->set_radar_points(points);
  EXPECT_EQ(columns_at_row(356, RED), (std::set<int64_t>{0}));
  EXPECT_EQ(columns_at_row(156, RED), (std::set<int64_t>{}));
  EXPECT_EQ(columns_at_row(356, BLUE), (std::set<int64_t>{511}));
  EXPECT_EQ(columns_at_row(156, BLUE), (std::set<int64_t>{}));
}

TEST_F(RadarTest, LaterPointsWinAndTheCentreDotCoversAll) {
  make_radar();
  Array points;
  points.push_back(point(Vector2(100, 100), Color(1, 0, 0)));
  points.push_back(point(Vector2(100, 100), Color(0, 0, 1)));
  // A point exactly at the centre has the dot's size and is hidden completely, even at its rim on
  // row 260.
  points.push_back(point(Vector2(0, 0), Color(1, 0, 0)));
  radar->set("radar_points", points);
  EXPECT_EQ(pixel(356, 356), BLUE);
  EXPECT_EQ(pixel(356 + 4, 356), BLUE);
  EXPECT_EQ(pixel(256, 256), WHITE);
  EXPECT_EQ(pixel(256, 260), WHITE);
}

TEST_F(RadarTest, MissingKeysDefaultAndOtherEntriesAreSkipped) {
  make_radar();
  Dictionary position_only;
  position_only.set("position", Vector2(-50, 0));
  Dictionary color_only;
  color_only.set("color", Color(1, 0, 0));
  Array points;
  points.push_back(position_only);
  points.push_back(7);
  points.push_back(color_only);
  radar->set_radar_points(points);
  // The pixel lies in the horizontal grid band, so without the point it would be green.
  EXPECT_EQ(pixel(206, 256), WHITE);  // (-50, 0) drawn white
  EXPECT_EQ(pixel(256, 256), WHITE);  // the red one at (0, 0) lies under the centre dot
  EXPECT_EQ(log.count(godot::LogKind::WARNING, "Radar: radar point missing 'position' key, defaulting to (0,0)"), 1u);
  radar->set_grid_color(Color(0, 1, 0, 1));
  EXPECT_EQ(log.count(godot::LogKind::WARNING, "missing 'position'"), 2u);  // once per redraw
}

TEST_F(RadarTest, ABrokenPointStopsTheRedrawAndKeepsThePicture) {
  make_radar();
  Array points;
  points.push_back(point(Vector2(100, 100), Color(1, 0, 0)));
  radar->set_radar_points(points);
  Dictionary broken;
  broken.set("position", "here");
  Array bad;
  bad.push_back(broken);
  // A position of the wrong type is an error, unlike an absent one, which gets a default. The red
  // point from the earlier call is still there, so the image was not cleared before the failure.
  radar->call("set_radar_points", bad);
  EXPECT_TRUE(log.contains(godot::LogKind::ERROR, "is not a Vector2"));
  EXPECT_EQ(pixel(356, 356), RED);
}

TEST_F(RadarTest, SectorSizesBelowOneCannotHangTheDrawing) {
  make_radar();
  radar->call("set_sector_size", 0, -5);
  // The method raises sizes below one to 1. With a line at every unit, the whole row is grid.
  EXPECT_EQ(radar->get_sector_width(), 1);
  EXPECT_EQ(radar->get_sector_height(), 1);
  EXPECT_EQ(columns_at_row(10, GRID).size(), 512u);
  EXPECT_EQ(pixel(256, 256), WHITE);

  // The properties store the numbers as given, so the drawing itself has to cope with a spacing of
  // zero or less. Blue tells this repaint from the green image already there.
  radar->set("sector_width", 0);
  radar->set("sector_height", -3);
  radar->set_grid_color(Color(0, 0, 1, 1));  // redraw with the stored zero and negative sizes
  EXPECT_EQ(columns_at_row(10, BLUE).size(), 512u);
  EXPECT_EQ(radar->get_sector_width(), 0);
}

TEST_F(RadarTest, OutOfRangeSizesAreRefusedAndNothingChanges) {
  make_radar();
  // The width does not fit 32 bits, so the call is refused as a whole: the valid height of 10 is
  // not applied either.
  radar->call("set_sector_size", int64_t{1} << 40, 10);
  EXPECT_EQ(radar->get_sector_width(), 1000);
  EXPECT_EQ(radar->get_sector_height(), 1000);
  EXPECT_TRUE(log.contains(godot::LogKind::ERROR, "set_sector_size"));
}

TEST_F(RadarTest, AHiddenRadarIsNotRedrawn) {
  make_radar();
  radar->hide();
  Array points;
  points.push_back(point(Vector2(100, 100), Color(1, 0, 0)));
  radar->set_radar_points(points);
  EXPECT_EQ(pixel(356, 356), BLACK);
  radar->show();
  EXPECT_EQ(pixel(356, 356), BLACK);  // not until the next setter
  radar->set_radar_points(points);
  EXPECT_EQ(pixel(356, 356), RED);
}

TEST_F(RadarTest, WithoutItsTextureRectTheRadarStillPaints) {
  make_radar(false);
  // An assertion that ends the test, because pixel reads through this reference.
  ASSERT_TRUE(radar->get_radar_texture().is_valid());
  EXPECT_EQ(pixel(256, 256), WHITE);
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace kest::client::hud
