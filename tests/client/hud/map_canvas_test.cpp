/*
 * Draws the sector map onto a probe control and compares the recorded draw commands with the
 * expected ones, order included. A test fills state, wraps it in a MapWorld with the map size, an
 * optional own player id and the ids in flight, points the probe at it and calls draw, which
 * forces a redraw and runs one frame. The zone is a square fitted inside a margin of 40; after the
 * background come stations, debris, ships and the legend.
 */
#include "client/hud/map_canvas.h"

#include <vector>

#include "engine/resources/theme_db.h"
#include "hud_fixture.h"

namespace kest::client::hud {
namespace {

using godot::Color;
using godot::DrawCircle;
using godot::DrawCommand;
using godot::DrawRect;
using godot::DrawString;
using godot::Rect2;
using godot::Vector2;

// A control that draws the map of the world it is given.
class MapProbe : public godot::Control {
  GDCLASS(MapProbe, godot::Control)

 public:
  // Borrowed: a test's world is a local that has to live until draw returns. With null the
  // background alone is drawn.
  const MapWorld* world = nullptr;
  godot::Ref<godot::Font> font;
  void _draw() override { draw_sector_map(*this, get_size(), world, font); }

 protected:
  static void _bind_methods() {}
};

// Filled, with no outline width and no antialiasing, as the expected markers all are.
DrawCircle circle(Vector2 at, float radius, Color color) { return DrawCircle{at, radius, color, true, -1, false}; }

class MapCanvasTest : public testing::HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    if (!godot::ClassDB::class_exists("MapProbe")) godot::ClassDB::register_class<MapProbe>();
    probe = named<MapProbe>("Probe", root);
    probe->set_size(Vector2(1000, 600));
    probe->font = godot::ThemeDB::get_singleton()->get_fallback_font();
  }
  std::vector<DrawCommand> draw() {
    // The control cannot tell that its world has changed, so the redraw has to be asked for.
    probe->queue_redraw();
    tree->process_frame(0);
    return probe->get_draw_commands();
  }
  void add_station(float x, float y, uint8_t team) {
    core::Station station;
    station.x = x;
    station.y = y;
    station.team = team;
    state.stations.push_back(station);
  }
  void add_ship(uint64_t id, float x, float y, uint8_t team) {
    core::Ship ship;
    ship.id = id;
    ship.x = x;
    ship.y = y;
    ship.team = team;
    state.ships.push_back(ship);
  }
  std::vector<DrawCommand> legend(float h, bool with_labels) {
    struct Row {
      const char* label;
      Color color;
      float above;
    };
    const Row rows[] = {{"Debris", Color(0.5f, 0.5f, 0.5f, 0.3f), 50},
                        {"Team 2", Color(1.0f, 0.3f, 0.3f, 0.9f), 70},
                        {"Team 1", Color(0.3f, 0.6f, 1.0f, 0.9f), 90},
                        {"You", Color(0.2f, 1.0f, 0.4f, 1.0f), 110},
                        {"Station", Color(0.9f, 0.9f, 0.2f, 1.0f), 130}};
    std::vector<DrawCommand> commands;
    for (const Row& row : rows) {
      // The marker's centre sits 4 above the text baseline: with h = 600, Debris has its text at
      // 550 and its marker at 546.
      commands.push_back(circle(Vector2(50, h - row.above - 4), 4, row.color));
      if (with_labels) {
        commands.push_back(DrawString{probe->font, Vector2(62, h - row.above), godot::String(row.label),
                                      godot::HORIZONTAL_ALIGNMENT_LEFT, -1, 16, Color(1, 1, 1, 1)});
      }
    }
    return commands;
  }

  core::GameState state;
  MapProbe* probe = nullptr;
};

const DrawRect BACKGROUND{Rect2(0, 0, 1000, 600), Color(0.05f, 0.05f, 0.12f, 0.85f), true, -1, false};

TEST_F(MapCanvasTest, TheZoneIsFittedAndDrawnInOrder) {
  add_station(0, 0, 1);
  add_station(5000, 5000, 255);
  add_station(2500, 0, 0);
  state.debris.push_back(core::Debris{});
  state.debris.back().x = 2500;
  state.debris.back().y = 2500;
  add_ship(7, 0, 5000, 3);
  add_ship(8, 5000, 0, 3);
  add_ship(9, 2500, 2500, 1);
  const int64_t flying[] = {8, 7, 99, 9};  // 99 has no record: skipped
  const MapWorld world{state, 5000, 7, flying};
  probe->world = &world;

  // The shorter side gives k = (600 - 80) / 5000 = 0.104 and ox = (920 - 520) / 2 + 40 = 240, so
  // (2500, 2500) lands on (500, 300). Ships follow the order of flying, not of their records,
  // which puts 8 before 7. Ship 7 is the own one and takes green and radius 5 in spite of its
  // team; ship 8, of the same team 3, turns grey.
  std::vector<DrawCommand> expected = {
      BACKGROUND,
      circle(Vector2(240, 40), 6, Color(0.2f, 0.6f, 1.0f, 1.0f)),
      circle(Vector2(760, 560), 6, Color(0.5f, 0.5f, 0.5f, 1.0f)),
      circle(Vector2(500, 40), 6, Color(1.0f, 1.0f, 0.0f, 1.0f)),
      circle(Vector2(500, 300), 2, Color(0.5f, 0.5f, 0.5f, 0.3f)),
      circle(Vector2(760, 40), 3, Color(0.6f, 0.6f, 0.6f, 0.7f)),
      circle(Vector2(240, 560), 5, Color(0.2f, 1.0f, 0.4f, 1.0f)),
      circle(Vector2(500, 300), 3, Color(0.3f, 0.6f, 1.0f, 0.9f)),
  };
  for (DrawCommand& command : legend(600, true)) expected.push_back(command);
  EXPECT_EQ(draw(), expected);
}

TEST_F(MapCanvasTest, WithoutALocalPlayerNoShipIsMarkedAsOwn) {
  add_ship(7, 100, 100, 2);
  const int64_t flying[] = {7};
  const MapWorld world{state, 5000, std::nullopt, flying};
  probe->world = &world;
  const std::vector<DrawCommand> commands = draw();
  // With no stations or debris the ship comes right after the background; this check keeps the
  // index below in range.
  ASSERT_GE(commands.size(), 2u);
  const auto& ship = std::get<DrawCircle>(commands[1]);
  EXPECT_EQ(ship.radius, 3);
  EXPECT_EQ(ship.color, Color(1.0f, 0.3f, 0.3f, 0.9f));
}

TEST_F(MapCanvasTest, WithoutAFontOnlyTheLegendMarkersAreDrawn) {
  const MapWorld world{state, 5000, std::nullopt, {}};
  probe->world = &world;
  probe->font = godot::Ref<godot::Font>();
  std::vector<DrawCommand> expected = {BACKGROUND};
  for (DrawCommand& command : legend(600, false)) expected.push_back(command);
  EXPECT_EQ(draw(), expected);
}

TEST_F(MapCanvasTest, NoWorldOrNoMapSizeShowsOnlyTheBackground) {
  EXPECT_EQ(draw(), std::vector<DrawCommand>{BACKGROUND});
  // A size of zero or less gives no usable scale, so even the legend is left out.
  for (const float size : {0.0f, -5.0f}) {
    const MapWorld world{state, size, std::nullopt, {}};
    probe->world = &world;
    EXPECT_EQ(draw(), std::vector<DrawCommand>{BACKGROUND});
  }
}

TEST_F(MapCanvasTest, AWideCanvasCentresTheSquareHorizontally) {
  // Width beyond the square is split evenly, so x moves while y stays at the margin.
  probe->set_size(Vector2(1152, 648));
  add_station(0, 0, 1);
  const MapWorld world{state, 5000, std::nullopt, {}};
  probe->world = &world;
  const std::vector<DrawCommand> commands = draw();
  const auto& station = std::get<DrawCircle>(commands[1]);
  // k = 568 / 5000; ox = (1072 - 568) / 2 + 40 = 292
  EXPECT_EQ(station.position, Vector2(292, 40));
}

}  // namespace
}  // namespace kest::client::hud
