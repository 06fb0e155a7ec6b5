// The station visual from frame to frame: relationship colouring, health
// text, turret timer, shield flash, kill-on-sight flag and reticule looks.
#include <cmath>
#include <limits>
#include <string>

#include "client/entities/station_visual.h"
#include "client/entities/target_reticule.h"
#include "client/entities/team_colors.h"
#include "client/entities/turret_visuals.h"
#include "engine/gui/label.h"
#include "engine/scene/sprite_2d.h"

namespace kest::client {

using godot::Color;
using godot::Label;
using godot::Node2D;

namespace {

// Halves away from zero; beyond the 32-bit range its limits, NaN 0.
int32_t rounded_percentage(float structure, float maximum) {
  // 12500 of 100000 gives 12.5, which rounds to 13.
  const double percentage = std::round(static_cast<double>(structure) / static_cast<double>(maximum) * 100.0);
  if (std::isnan(percentage)) return 0;
  // The limits are tested before the cast, since converting an out-of-range double to an integer
  // is undefined.
  if (percentage >= static_cast<double>(std::numeric_limits<int32_t>::max()))
    return std::numeric_limits<int32_t>::max();
  if (percentage <= static_cast<double>(std::numeric_limits<int32_t>::min()))
    return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(percentage);
}

void recolour_label(Label* label, const Color& color) {
  if (label == nullptr) return;
  if (const godot::Ref<godot::LabelSettings> settings = label->get_label_settings(); settings.is_valid()) {
    // Writes into the settings object itself, which is why label_with_own_settings gives each
    // label its own copy.
    settings->set_font_color(color);
  }
}

}  // namespace

void KestStationVisual::apply_relationship_color() {
  ++tint_counter_;
  // Calls 1 to 9 do nothing and the 10th applies the colours. update_kill_on_sight advances the
  // same counter, so a new team colour shows within ten ticks, not at once.
  if (tint_counter_ % 10 != 0) return;
  const Color color = team_color(team_);
  if (godot::Sprite2D* ring = get_docking_ring()) ring->set_modulate(color);
  recolour_label(get_top_label(), color);
  recolour_label(get_bottom_label(), color);
  if (KestTargetReticule* reticule = get_target_reticule()) {
    reticule->set_reticule_color(color);
    reticule->queue_redraw();
  }
}

void KestStationVisual::_process(double delta) {
  const float step = static_cast<float>(delta);
  // A destroyed station keeps its last colours and text; only the shield flash goes on.
  if (!is_destroyed_) {
    apply_relationship_color();
    update_health_text();
    count_down_turret_show(turret_show_timer_, turret_visuals_, step);
  }
  update_shield_flash(step);
}

void KestStationVisual::update_health_text() {
  Label* label = get_bottom_label();
  // Written as a negation so that a maximum that is not a number is rejected along with zero and
  // negative ones.
  if (label == nullptr || !(max_structure_ > 0.0f)) return;
  const int32_t percentage = rounded_percentage(structure_hp_, max_structure_);
  // An empty optional differs from every percentage, so the first call always builds the text.
  if (health_text_percentage_ != percentage) {
    health_text_ = godot::String(("HP: " + std::to_string(percentage) + "%").c_str());
    health_text_percentage_ = percentage;
  }
  // Written every frame all the same: a text set from elsewhere is replaced.
  label->set_text(health_text_);
}

void KestStationVisual::update_shield_flash(float delta) {
  Node2D* shield = shield_node_.get_or_null();
  if (shield == nullptr) return;
  // Read before the countdown, so even a long frame shows the flash once: with 0.3 left and a step
  // of 0.5 the shield is shown, and the next frame hides it.
  const bool flashing = shield_flash_timer_ > 0.0f;
  if (flashing) shield_flash_timer_ -= delta;
  shield->set_visible(flashing);
}

void KestStationVisual::update_kill_on_sight(const godot::PackedInt64Array& ids) {
  is_kos_ = false;
  // A negative id, such as the initial -1, means no match is looked for, even if the list holds
  // the same number.
  if (local_player_id_ >= 0) {
    for (int64_t i = 0; i < ids.size(); ++i) {
      if (ids[i] == local_player_id_) {
        is_kos_ = true;
        break;
      }
    }
  }
  apply_relationship_color();
}

void KestStationVisual::on_turret_fired(float fire_rotation) {
  if (turret_visuals_.empty()) return;
  set_turrets_visible(turret_visuals_, true);
  // With three turrets, successive shots pick 0, 1, 2, 0. A turret that has been freed is skipped,
  // yet the shot still uses up its turn.
  if (Node2D* turret = turret_visuals_[turret_fire_index_ % turret_visuals_.size()].get_or_null()) {
    // The turret is given a point to face, not an angle: 100 units away along the shot, so
    // rotation 0 aims at (x + 100, y) in global coordinates.
    const godot::Vector2 origin = turret->get_global_position();
    // A turret that does not answer is reported by the engine as a failed call.
    turret->call("set_rotation_towards", godot::Vector2(origin.x + 100.0f * std::cos(fire_rotation),
                                                        origin.y + 100.0f * std::sin(fire_rotation)));
  }
  ++turret_fire_index_;
  // Each shot restarts the full 3 seconds, which _process counts down.
  turret_show_timer_ = 3.0f;
}

void KestStationVisual::show_target_reticle(const Color& color) {
  if (KestTargetReticule* reticule = get_target_reticule()) show_targeted_look(*reticule, color);
}

void KestStationVisual::hide_target_reticle() {
  KestTargetReticule* reticule = get_target_reticule();
  if (reticule == nullptr) return;
  show_idle_look(*reticule, team_color(team_));
  // The reticule is not really hidden: it returns to the thin idle look in the team's colour and
  // stays visible.
  reticule->set_visible(true);
}

}  // namespace kest::client
