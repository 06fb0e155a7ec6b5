// KestDebris: the wreck's ship art by file-name suffix, its fade-in, and the
// drawn fallback with its warning.
#include "client/entities/debris.h"

#include <gtest/gtest.h>

#include "engine/io/project_files.h"
#include "engine/resources/dpi_texture.h"
#include "engine/scene/sprite_2d.h"
#include "engine/scene/tween.h"
#include "visual_fixture.h"

namespace kest::client {
namespace {

using godot::Color;
using godot::Object;
using godot::ProjectFiles;
using godot::Sprite2D;

constexpr const char* art = "res://resources/art/ships";

class DebrisTest : public testing::VisualTest {
 protected:
  // Project files outlive a single test, so every name a test here may have added is removed,
  // whether or not this one added it. A file left behind could win the suffix search of a later
  // test.
  void TearDown() override {
    for (const char* name : {"a_human_scout.svg", "elite_human_scout.svg", "human_scout.svg", "a_Human_Scout.svg",
                             "a_human_scout.svg.import", "x_.svg"}) {
      ProjectFiles::remove_file(std::string(art) + "/" + name);
    }
    VisualTest::TearDown();
  }
  // Setup comes before the node enters the tree, so the art must be chosen and the fade prepared
  // without a tree.
  KestDebris* debris(const char* def_id, bool fade) {
    auto* made = memnew(KestDebris);
    made->setup(5, 9, def_id, 30, 40, 0.5f, fade);
    root()->add_child(made);
    return made;
  }
  // Null means no child was made, which is how the tests recognise the drawn fallback.
  static Sprite2D* sprite(const KestDebris* made) {
    return made->get_child_count() == 0 ? nullptr : Object::cast_to<Sprite2D>(made->get_child(0));
  }
  // Only for debris that found its art, since the sprite and its texture are used unchecked. The
  // suffix test stores each file's own name as its content, so the source tells which file was
  // picked.
  static godot::String source(const KestDebris* made) {
    return Object::cast_to<godot::DPITexture>(sprite(made)->get_texture().ptr())->get_source();
  }
};

TEST_F(DebrisTest, TheShipsArtShowsGreyAndFaintAtOnceWithoutFadeIn) {
  KestDebris* made = debris("carrier", false);
  EXPECT_EQ(made->get_debris_id(), 5);
  EXPECT_EQ(made->get_visual_id(), 9);
  EXPECT_EQ(made->get_position(), godot::Vector2(30, 40));
  EXPECT_FLOAT_EQ(made->get_rotation(), 0.5f);
  ASSERT_NE(sprite(made), nullptr);
  const auto* texture = Object::cast_to<godot::DPITexture>(sprite(made)->get_texture().ptr());
  ASSERT_NE(texture, nullptr);
  // The grey comes from the texture's saturation and the faintness from the sprite's alpha, so the
  // sprite's colour itself stays white.
  EXPECT_FLOAT_EQ(texture->get_saturation(), 0.0f);
  EXPECT_NE(std::string(texture->get_source().view()).find("<title>carrier</title>"), std::string::npos);
  EXPECT_EQ(sprite(made)->get_modulate(), Color(1, 1, 1, 0.3f));
  EXPECT_TRUE(sprite(made)->is_centered());
  EXPECT_EQ(godot::internal::running_tween_count(tree_.get()), 0);
  EXPECT_FALSE(log_.contains(godot::LogKind::WARNING, "Debris"));
}

TEST_F(DebrisTest, AFadeInTakesTheAlphaFromZeroToPointThreeInOneSecond) {
  KestDebris* made = debris("carrier", true);
  EXPECT_FLOAT_EQ(sprite(made)->get_modulate().a, 0.0f);
  frame(0.5);
  // The fade is linear: half of the one second gives half of 0.3, which is 0.15.
  EXPECT_NEAR(sprite(made)->get_modulate().a, 0.15f, 1e-5);
  frame(0.5);
  EXPECT_FLOAT_EQ(sprite(made)->get_modulate().a, 0.3f);
}

// For "human_scout" both a_human_scout.svg and elite_human_scout.svg fit, and the first by name
// wins. The capitalised name differs in its bytes and the .import file has another ending, so
// neither counts. The shorter id "scout" ends the same names and finds the same file.
TEST_F(DebrisTest, TheFirstFileNameEndingInTheSuffixWinsByteForByte) {
  for (const char* name : {"a_human_scout.svg", "elite_human_scout.svg", "human_scout.svg", "a_Human_Scout.svg",
                           "a_human_scout.svg.import"}) {
    ProjectFiles::add_file(std::string(art) + "/" + name, name);
  }
  EXPECT_EQ(source(debris("human_scout", false)), godot::String("a_human_scout.svg"));
  EXPECT_EQ(source(debris("scout", false)), godot::String("a_human_scout.svg"));
}

TEST_F(DebrisTest, WithoutArtTheNodeDrawsAGreyCircleAndWarns) {
  const struct {
    const char* what;
    const char* id;
    const char* warning;
  } cases[] = {{"no matching name", "no_such_ship",
                "Debris: ship SVG not found for def_id 'no_such_ship', using gray circle fallback"},
               {"empty id", "", "Debris: ship SVG not found for def_id '', using gray circle fallback"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    KestDebris* made = debris(c.id, false);
    EXPECT_TRUE(log_.contains(godot::LogKind::WARNING, c.warning));
    EXPECT_EQ(made->get_child_count(), 0);
    // With no sprite to tint, the grey and the 0.3 alpha go on the node's own modulate, which
    // colours the circle it draws.
    EXPECT_EQ(made->get_modulate(), Color(0.5f, 0.5f, 0.5f, 0.3f));
    // Draw commands are recorded during a frame, so there is nothing to inspect before this one.
    frame();
    ASSERT_EQ(made->get_draw_commands().size(), 1u);
    EXPECT_TRUE(std::holds_alternative<godot::DrawCircle>(made->get_draw_commands()[0]));
  }
  // An empty id is still searched for. The ordinary art names did not match it above, but a name
  // with nothing between the underscore and .svg does.
  ProjectFiles::add_file(std::string(art) + "/x_.svg", "<svg/>");
  EXPECT_EQ(debris("", false)->get_child_count(), 1);
}

TEST_F(DebrisTest, AMissingArtDirectoryFallsBackAndTheFallbackFadesTheNodeItself) {
  ProjectFiles::remove_directory(art);
  KestDebris* made = debris("carrier", true);
  EXPECT_TRUE(made->is_fallback());
  EXPECT_FLOAT_EQ(made->get_modulate().a, 0.0f);
  // One frame as long as the whole fade takes it to its end. Only the alpha moves; the red part
  // stays at the fallback's 0.5.
  frame(1.0);
  EXPECT_FLOAT_EQ(made->get_modulate().a, 0.3f);
  EXPECT_EQ(made->get_modulate().r, 0.5f);
}

TEST_F(DebrisTest, ASecondSetupAddsAnotherSpriteAndPropertiesChangeNothingShown) {
  KestDebris* made = debris("carrier", false);
  // Setup does not clear what an earlier call added, so repeating it stacks sprites while the ids
  // are overwritten. The setter for the ship id loads no art at all.
  made->setup(6, 1, "drone", 0, 0, 1.0f, false);
  EXPECT_EQ(made->get_child_count(), 2);
  EXPECT_EQ(made->get_debris_id(), 6);
  made->set_ship_def_id("desolator");
  EXPECT_EQ(made->get_child_count(), 2);
}

}  // namespace
}  // namespace kest::client
