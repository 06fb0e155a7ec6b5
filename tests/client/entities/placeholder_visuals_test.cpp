// The placeholder dots: meteors, cargo drops and static zone objects.
#include <gtest/gtest.h>

#include "client/entities/cargo_drop.h"
#include "client/entities/meteor.h"
#include "client/entities/zone_object.h"
#include "visual_fixture.h"

namespace kest::client {
namespace {

using godot::Color;
using godot::DrawCircle;

class PlaceholderVisuals : public testing::VisualTest {
 protected:
  // Returns the node it was given with its own type, so a test can create, add and keep it in one
  // expression. The tree owns it from then on.
  template <class T>
  T* added(T* node) {
    root()->add_child(node);
    return node;
  }
  // The count check does not stop the test, but at() and std::get throw on an empty list or
  // another kind of command, so a wrong drawing never yields a made-up circle. Call it only after
  // a frame has drawn the node.
  static DrawCircle dot(const godot::CanvasItem* item) {
    EXPECT_EQ(item->get_draw_commands().size(), 1u);
    return std::get<DrawCircle>(item->get_draw_commands().at(0));
  }
};

TEST_F(PlaceholderVisuals, AMeteorKeepsItsStateDrawsABrownDotAndFreesItselfWhenDestroyed) {
  auto* meteor = memnew(KestMeteor);
  meteor->setup("m7", 1.2f, "Target", 3, 50.0f, 2.5f);
  added(meteor);
  frame();
  const DrawCircle circle = dot(meteor);
  EXPECT_EQ(circle.position, godot::Vector2(0, 0));
  EXPECT_FLOAT_EQ(circle.radius, 5.0f);
  EXPECT_EQ(circle.color, Color(0.55f, 0.27f, 0.07f, 1.0f));
  EXPECT_TRUE(circle.filled);
  EXPECT_FALSE(circle.antialiased);
  // None of the setup values places or turns the meteor; it stays at its origin.
  EXPECT_FLOAT_EQ(meteor->get_rotation(), 0.0f);
  EXPECT_EQ(meteor->get_position(), godot::Vector2(0, 0));

  // A life below zero is stored as it is and does not remove the meteor. Only on_destroyed() does
  // that, and the deletion takes effect in the next frame.
  meteor->call("on_life_update", -4.0);
  EXPECT_FLOAT_EQ(meteor->get_life(), -4.0f);
  frame();
  EXPECT_TRUE(godot::is_instance_valid(meteor));
  const godot::ObjectID id = meteor->get_instance_id();
  meteor->call("on_destroyed", "");
  frame();
  EXPECT_EQ(godot::ObjectDB::get_instance(id), nullptr);
}

TEST_F(PlaceholderVisuals, ACargoDropStandsWhereItIsPutWithAnOrangeDot) {
  auto* drop = memnew(KestCargoDrop);
  // An empty id and a negative quantity are accepted and kept unchanged, with no clamping.
  drop->setup(11, "", -2, 15, 25);
  added(drop);
  frame();
  EXPECT_EQ(drop->get_position(), godot::Vector2(15, 25));
  EXPECT_EQ(drop->get_quantity(), -2);
  EXPECT_FLOAT_EQ(dot(drop).radius, 3.0f);
  EXPECT_EQ(dot(drop).color, Color(1.0f, 0.65f, 0.0f, 1.0f));
  // A later setup overwrites the earlier values in the same node.
  drop->setup(12, "ore", 4, 1, 1);
  EXPECT_EQ(drop->get_fire_id(), 12);
  EXPECT_EQ(drop->get_def_id(), godot::String("ore"));
}

TEST_F(PlaceholderVisuals, AZoneObjectsDotTakesTheColourOfItsExactKind) {
  // Kinds are compared exactly, so "planet" in lower case is as unknown as an empty kind. Every
  // kind without a colour of its own here gets white, including "Starbase" and "TeamBase".
  const struct {
    const char* kind;
    Color color;
  } cases[] = {{"Planet", Color(0.39f, 0.58f, 0.93f)},
               {"Asteroid", Color(0.5f, 0.5f, 0.5f)},
               {"NavPoint", Color(1, 1, 0)},
               {"planet", Color(1, 1, 1)},
               {"Starbase", Color(1, 1, 1)},
               {"TeamBase", Color(1, 1, 1)},
               {"", Color(1, 1, 1)}};
  for (const auto& c : cases) {
    auto* object = memnew(KestZoneObject);
    object->setup("z1", "Zed", c.kind, 5, 6, 3, "elsewhere");
    added(object);
    frame();
    EXPECT_EQ(dot(object).color, c.color) << c.kind;
    EXPECT_FLOAT_EQ(dot(object).radius, 3.0f);
    EXPECT_EQ(object->get_position(), godot::Vector2(5, 6));
  }
}

TEST_F(PlaceholderVisuals, AZoneObjectsKindPropertyShowsOnlyAtTheNextRedraw) {
  auto* object = added(memnew(KestZoneObject));
  object->setup("z1", "Zed", "Planet", 0, 0, 0, "");
  frame();
  // The setter stores the kind without asking for a redraw, so the frame after it still shows the
  // planet's colour. Code that changes the kind of a visible object has to call queue_redraw()
  // itself.
  object->set_object_type("NavPoint");
  frame();
  EXPECT_EQ(dot(object).color, Color(0.39f, 0.58f, 0.93f));
  object->queue_redraw();
  frame();
  EXPECT_EQ(dot(object).color, Color(1, 1, 0));
}

}  // namespace
}  // namespace kest::client
