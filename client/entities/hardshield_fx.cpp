/*
 * Turns the direct Node2D children of an effect node, each at a randomly drawn speed. There is no
 * setup step: the first frame that meets a child gives it a start angle and a speed, stored as
 * metadata on the child itself, and later frames only read that speed back. Children added later
 * are therefore picked up without extra code.
 */
#include "client/entities/hardshield_fx.h"

#include <algorithm>
#include <cmath>

#include "client/class_binding.h"
#include "client/engine_adapter.h"
#include "client/engine_text.h"
#include "engine/core/utility_functions.h"

namespace kest::client {

using godot::UtilityFunctions;
using godot::Variant;

ClassDocumentation KestHardshieldFx::class_documentation() {
  return {KEST_CLASS_DOC(KestHardshieldFx,
                         "Hardshield visual effect: rotating gradient rings. Each child rotates at its own "
                         "random speed; the gradient texture is set up in the scene, no hue rebuilding."),
          {}};
}

void KestHardshieldFx::_bind_methods() {
  bind_property(get_class_static(), godot::PropertyInfo(Variant::FLOAT, "mean_speed"),
                &KestHardshieldFx::set_mean_speed, &KestHardshieldFx::get_mean_speed);
  bind_property(get_class_static(), godot::PropertyInfo(Variant::FLOAT, "std_dev"), &KestHardshieldFx::set_std_dev,
                &KestHardshieldFx::get_std_dev);
  bind_property(get_class_static(), godot::PropertyInfo(Variant::COLOR, "shield_color"),
                &KestHardshieldFx::set_shield_color, &KestHardshieldFx::get_shield_color);
  bind_property(get_class_static(), godot::PropertyInfo(Variant::FLOAT, "hue_spread"),
                &KestHardshieldFx::set_hue_spread, &KestHardshieldFx::get_hue_spread);
  bind_property(get_class_static(), godot::PropertyInfo(Variant::FLOAT, "radius"), &KestHardshieldFx::set_radius,
                &KestHardshieldFx::get_radius);
}

void KestHardshieldFx::_process(double delta) {
  constexpr float tau = 6.2831855f;
  static const godot::StringName speed_key("rot_speed");
  const float step = static_cast<float>(delta);
  const int count = get_child_count();
  for (int i = 0; i < count; ++i) {
    auto* ring = godot::Object::cast_to<godot::Node2D>(get_child(i));
    // Other kinds of child may sit among the rings and are passed over.
    if (ring == nullptr) continue;
    // A speed already present is kept and no start angle is drawn, so changing the mean or
    // deviation later affects only rings not yet seen.
    if (!ring->has_meta(speed_key)) {
      ring->set_rotation(static_cast<float>(UtilityFunctions::randf()) * tau);
      // The cosine half of a Box-Muller draw; u1 is kept off zero for the logarithm.
      const float u1 = std::max(static_cast<float>(UtilityFunctions::randf()), 0.0001f);
      const float u2 = static_cast<float>(UtilityFunctions::randf());
      const float z = std::sqrt(-2.0f * std::log(u1)) * std::cos(tau * u2);
      // With u1 at its floor of 0.0001 the root is about 4.29, so the defaults 1.0 and 0.5 give
      // speeds from about -1.15 to 3.15; a negative speed turns the ring backwards.
      ring->set_meta(speed_key, static_cast<double>(mean_speed_ + std_dev_ * z));
    }
    const Variant speed = ring->get_meta(speed_key);
    // The key can also have been set outside this method, and an integer there stops with an error
    // rather than being converted.
    if (speed.get_type() != Variant::FLOAT) {
      engine_adapter::fatal("ring '" + to_text(ring->get_name()) + "' has a \"rot_speed\" that is not a float");
    }
    // The remainder keeps the sign of the angle, so it stays between -tau and tau and does not
    // lose float precision over a long run.
    ring->set_rotation(std::fmod(ring->get_rotation() + step * static_cast<float>(static_cast<double>(speed)), tau));
  }
}

}  // namespace kest::client
