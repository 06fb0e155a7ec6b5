// KestShipVisual's effect hooks: pings, the hardshield effect and turret turns.
#include <gtest/gtest.h>

#include <cmath>

#include "client/entities/hardshield_fx.h"
#include "client/entities/turret.h"
#include "ship_fixture.h"

namespace kest::client {
namespace {

using godot::Color;
using godot::Node;
using godot::Node2D;
using godot::Object;
using godot::Vector2;
using testing::ShipVisualTest;

class ShipEffects : public ShipVisualTest {
 protected:
  // The ping nodes beside the ships (everything under "Ships" that is not a ship).
  std::vector<Node2D*> pings() const {
    // The list is a snapshot in child order, so index 0 is the oldest ping and callers may remove
    // children while looping over it. A child that is not a Node2D would appear as null.
    std::vector<Node2D*> found;
    for (int i = 0; i < ships->get_child_count(); ++i) {
      Node* child = ships->get_child(i);
      if (Object::cast_to<KestShipVisual>(child) == nullptr) found.push_back(Object::cast_to<Node2D>(child));
    }
    return found;
  }
};

// Each device is silenced by its own sign of being on: the detector by its flag, stealth by status
// "S", cloak by status "C". Stealth with status "C" therefore still pings. RapidMissile gives no
// ping, and the lower-case "cloak" matches no device.
TEST_F(ShipEffects, ToggledDevicesPingOnlyWhenNotAlreadyShownAsOn) {
  const struct {
    const char* device;
    const char* cloak_status;
    bool detector_on;
    std::size_t pings;
  } cases[] = {{"Detector", "", false, 1},     {"Detector", "", true, 0}, {"Stealth", "S", false, 0},
               {"Stealth", "C", false, 1},     {"Cloak", "C", false, 0},  {"Cloak", "", false, 1},
               {"RapidMissile", "", false, 0}, {"cloak", "", false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.device) + " with status '" + c.cloak_status + "'");
    // Each row uses a new ship, so no state carries over. The earlier ships stay under "Ships",
    // which does no harm because pings() skips them.
    KestShipVisual* visual = ship("human_scout");
    visual->set__remote_cloak_status(c.cloak_status);
    visual->set_detector_active(c.detector_on);
    visual->on_toggle_special_activated(c.device);
    EXPECT_EQ(pings().size(), c.pings);
    // The pings are removed and deleted at once, without waiting for their half second to pass.
    // Otherwise those of one row would be counted in the next.
    for (Node2D* ping : pings()) ping->get_parent()->remove_child(ping), godot::memdelete(ping);
  }
}

TEST_F(ShipEffects, APingGrowsItsBulletForHalfASecondThenFreesItself) {
  KestShipVisual* visual = ship("human_scout");
  visual->on_reshield_or_restruct("RechargeStructure");
  ASSERT_EQ(pings().size(), 1u);
  Node2D* ping = pings()[0];
  EXPECT_EQ(ping->get_name(), godot::StringName("Restruct"));
  // The ping is a sibling of the ship, so both positions are in the same parent space and can be
  // compared directly.
  EXPECT_EQ(ping->get_position(), visual->get_position());
  auto* bullet = Object::cast_to<Node2D>(ping->get_node_or_null("Bullet"));
  frame(0.25);
  // The scale grows linearly from 0.2 to 1.2 over 0.5 s. A quarter second is half of that, which
  // gives 0.7.
  EXPECT_NEAR(bullet->get_scale().x, 0.2f + (1.2f - 0.2f) * 0.5f, 1e-4);
  visual->set_position(Vector2(900, 900));  // the ping stays where it started
  frame(0.25);
  // The zero-length step adds no time to the effect, but lets a deletion queued by the step before
  // take place.
  frame(0.0);
  EXPECT_TRUE(pings().empty());
  visual->on_reshield_or_restruct("RechargeShield");
  EXPECT_EQ(pings()[0]->get_name(), godot::StringName("Reshield"));
}

// The fixture puts the ship at (100, 50). The departure ping must be placed before the ship moves,
// or both pings would end up at the destination.
TEST_F(ShipEffects, AJumpLeavesAPingAtEachEndAndMovesTheShip) {
  KestShipVisual* visual = ship("human_scout");
  visual->on_jump_drive(400, 300);
  ASSERT_EQ(pings().size(), 2u);
  EXPECT_EQ(pings()[0]->get_position(), Vector2(100, 50));
  EXPECT_EQ(pings()[1]->get_position(), Vector2(400, 300));
  EXPECT_EQ(visual->get_position(), Vector2(400, 300));
}

// Pings are placed beside the ship, so a ship without a parent has nowhere to put them. They must
// be deleted on the spot, or each jump would leak two scenes.
TEST_F(ShipEffects, APingOfAShipWithoutParentIsFreedAtOnce) {
  auto* loose = memnew(KestShipVisual);
  loose->setup(1, "Loose", 1, "human_scout", 0, 0, false, 200, 100, 10, 0);
  loose->on_jump_drive(10, 10);  // the loader now holds both ping scenes
  // The count covers every live object, cached resources included. It is therefore taken after a
  // first jump has loaded them, and the second jump must leave it unchanged.
  const int64_t objects = godot::ObjectDB::get_object_count();
  loose->on_jump_drive(10, 10);
  EXPECT_EQ(godot::ObjectDB::get_object_count(), objects);
  godot::memdelete(loose);
}

TEST_F(ShipEffects, TheHardshieldTakesTheColourOfItsModelAndAnUndockShieldIsNotReplacedByIt) {
  const struct {
    const char* id;
    Color color;
  } cases[] = {{"hardshield1", Color(0.2f, 0.9f, 0.3f)},
               {"hardshield2", Color(1.0f, 191 / 255.0f, 107 / 255.0f)},
               {"hardshield3", Color(1.0f, 233 / 255.0f, 209 / 255.0f)},
               {"hardshield9", Color(1.0f, 240 / 255.0f, 107 / 255.0f)}};
  for (const auto& c : cases) {
    KestShipVisual* visual = ship("human_scout");
    visual->on_hardshield(c.id);
    auto* effect = Object::cast_to<KestHardshieldFx>(visual->get_hardshield_node());
    ASSERT_NE(effect, nullptr) << c.id;
    EXPECT_EQ(effect->get_parent(), visual);
    const Color got = effect->get_shield_color();
    // The tolerance absorbs rounding in channels given as fractions of 255. It is well below one
    // such step, which is about 0.004.
    EXPECT_NEAR(got.r, c.color.r, 1e-3) << c.id;
    EXPECT_NEAR(got.g, c.color.g, 1e-3) << c.id;
    EXPECT_NEAR(got.b, c.color.b, 1e-3) << c.id;
  }
  KestShipVisual* visual = ship("human_scout");
  visual->activate_undock_shield(5.0f);
  Node2D* undock = visual->get_hardshield_node();
  // The undock shield is still running, so this call must neither swap the node nor recolour it.
  // Only after _deactivate_hardshield does the same call create a new effect.
  visual->on_hardshield("hardshield2");
  EXPECT_EQ(visual->get_hardshield_node(), undock);
  EXPECT_EQ(Object::cast_to<KestHardshieldFx>(undock)->get_shield_color(), Color(0.3f, 0.5f, 1.0f));
  visual->_deactivate_hardshield();
  EXPECT_FALSE(visual->get_hardshield_active());
  visual->on_hardshield("hardshield2");
  EXPECT_NE(visual->get_hardshield_node(), nullptr);
  EXPECT_NE(visual->get_hardshield_node(), undock);
}

// The second activation has to remove the first effect. The frame in between lets a queued
// deletion finish before the children are counted.
TEST_F(ShipEffects, TwoUndockShieldsLeaveExactlyOneEffect) {
  KestShipVisual* visual = ship("human_scout");
  visual->activate_undock_shield(1.0f);
  visual->activate_undock_shield(1.0f);
  frame();
  int effects = 0;
  // is_class gives a bool, which adds 1 for each effect found and 0 for the reticule, sparks and
  // ship scene.
  for (int i = 0; i < visual->get_child_count(); ++i) effects += visual->get_child(i)->is_class("KestHardshieldFx");
  EXPECT_EQ(effects, 1);
  EXPECT_TRUE(visual->get_hardshield_active());
}

// The fixture allows four turret slots, but this ship's scene has three turrets, so three are
// collected. The fourth shot wraps to the first turret: 3 mod 3 = 0.
TEST_F(ShipEffects, TurretsTakeTurnsTowardEachShotAndAllShow) {
  KestShipVisual* visual = ship("desolator");
  const auto& turrets = visual->get_turret_visuals();
  ASSERT_EQ(turrets.size(), 3u);
  const float shots[] = {0.0f, 1.5707964f, 3.1415927f, -1.5707964f};
  const std::size_t turned[] = {0, 1, 2, 0};
  for (int i = 0; i < 4; ++i) {
    visual->on_turret_fired(shots[i]);
    // The remainder folds the difference to the nearest multiple of a full turn, so a turret
    // reported at -pi matches a shot at +pi. The check follows each shot at once, because the
    // fourth one turns turret 0 again.
    EXPECT_NEAR(std::remainder(turrets[turned[i]]->get_global_rotation() - shots[i], 6.2831855f), 0.0f, 1e-4) << i;
  }
  // The index counts shots and is not wrapped when stored; only the choice of turret wraps.
  EXPECT_EQ(visual->get_turret_fire_index(), 4u);
  for (const auto& turret : turrets) EXPECT_TRUE(turret->is_visible());
  EXPECT_FLOAT_EQ(visual->get_turret_show_timer(), 3.0f);

  // Without turrets a shot must leave both index and timer alone. There is no turret to pick, and
  // nothing to show for three seconds.
  KestShipVisual* unarmed = ship("human_scout");
  unarmed->on_turret_fired(1.0f);
  EXPECT_EQ(unarmed->get_turret_fire_index(), 0u);
  EXPECT_FLOAT_EQ(unarmed->get_turret_show_timer(), 0.0f);
}

}  // namespace
}  // namespace kest::client
