/*
 * Draws four corner brackets around an entity and switches them between a thin idle look and a
 * bolder targeted one. The setters and look helpers change size, colour, width and arm ratio, and
 * a queued redraw makes _draw read those fields again. pulse works apart from this, by animating
 * the node's scale.
 */
#include "client/entities/target_reticule.h"

#include <cmath>

#include "client/class_binding.h"
#include "engine/scene/tween.h"

namespace kest::client {

using godot::ClassDB;
using godot::Variant;
using godot::Vector2;

ClassDocumentation KestTargetReticule::class_documentation() {
  return {KEST_CLASS_DOC(KestTargetReticule, "Target reticle — corner bracket overlay drawn around targeted entity."),
          {}};
}

void KestTargetReticule::_bind_methods() {
  bind_property(get_class_static(), godot::PropertyInfo(Variant::FLOAT, "diagonal"), &KestTargetReticule::set_diagonal,
                &KestTargetReticule::get_diagonal);
  bind_property(get_class_static(), godot::PropertyInfo(Variant::COLOR, "reticule_color"),
                &KestTargetReticule::set_reticule_color, &KestTargetReticule::get_reticule_color);
  bind_property(get_class_static(), godot::PropertyInfo(Variant::FLOAT, "line_width"),
                &KestTargetReticule::set_line_width, &KestTargetReticule::get_line_width);
  bind_property(get_class_static(), godot::PropertyInfo(Variant::FLOAT, "corner_ratio"),
                &KestTargetReticule::set_corner_ratio, &KestTargetReticule::get_corner_ratio);
  ClassDB::bind_method(D_METHOD("set_from_bounds", "bounds"), &KestTargetReticule::set_from_bounds);
  ClassDB::bind_method(D_METHOD("show_with_color", "color"), &KestTargetReticule::show_with_color);
  ClassDB::bind_method(D_METHOD("pulse", "duration"), &KestTargetReticule::pulse);
}

// Sizes the square from the longer side plus a fifth: bounds of 40 by 100 give 120.
void KestTargetReticule::set_from_bounds(const godot::Rect2& bounds) {
  // fmax takes the other side when one is not a number.
  diagonal_ = std::fmax(bounds.size.x, bounds.size.y) * 1.2f;
  queue_redraw();
}

void KestTargetReticule::show_with_color(const godot::Color& color) {
  reticule_color_ = color;
  set_visible(true);
  queue_redraw();
}

// `duration` is the length of one swell and return, and two are played: 0.5 makes four steps of
// 0.25 s, one second in total.
void KestTargetReticule::pulse(float duration) {
  const godot::Ref<godot::Tween> tween = create_tween();
  if (tween.is_null()) return;
  tween->set_loops(2);
  // Steps of one tween run in sequence, so the node grows first and then shrinks; the last step
  // leaves the scale at 1.
  tween->tween_property(this, "scale", Vector2(1.2f, 1.2f), duration * 0.5f);
  tween->tween_property(this, "scale", Vector2(1.0f, 1.0f), duration * 0.5f);
}

// The new node has no parent yet. The caller must add it to the tree or free it.
KestTargetReticule* make_owned_reticule(float collider_radius) {
  auto* reticule = memnew(KestTargetReticule);
  // A radius of 60 gives a square of side 132, whose edges lie 66 from the centre, just outside
  // the collider.
  reticule->set_diagonal(collider_radius * 2.2f);
  reticule->set_corner_ratio(0.15f);
  reticule->set_line_width(0.4f);
  return reticule;
}

void show_targeted_look(KestTargetReticule& reticule, const godot::Color& color) {
  reticule.set_line_width(1.5f);
  reticule.set_corner_ratio(0.3f);
  reticule.show_with_color(color);
}

// Restores the width and ratio set by make_owned_reticule, so the two pairs of numbers must stay
// equal. Visibility is left alone, unlike in show_targeted_look.
void show_idle_look(KestTargetReticule& reticule, const godot::Color& color) {
  reticule.set_line_width(0.4f);
  reticule.set_corner_ratio(0.15f);
  reticule.set_reticule_color(color);
  reticule.queue_redraw();
}

void KestTargetReticule::_ready() {
  // Lifts the brackets over canvas items with a lower z index.
  set_z_index(100);
  queue_redraw();
}

void KestTargetReticule::_draw() {
  // diagonal_ serves as the side of the square, so half of it reaches from the centre to an edge.
  const float h = diagonal_ * 0.5f;
  // The arm is a share of the side: 132 at ratio 0.15 gives 19.8. At 0.5 the arms of neighbouring
  // corners would meet.
  const float arm = diagonal_ * corner_ratio_;
  // Each corner with the directions its two arms take along the square's edges.
  const struct {
    Vector2 corner;
    float along_x;
    float along_y;
  } brackets[] = {{Vector2(-h, -h), 1, 1}, {Vector2(h, -h), -1, 1}, {Vector2(-h, h), 1, -1}, {Vector2(h, h), -1, -1}};
  // For side 132 and arm 19.8, the corner (66, -66) gets lines to (46.2, -66) and (66, -46.2),
  // both running inward along the edges.
  for (const auto& bracket : brackets) {
    draw_line(bracket.corner, bracket.corner + Vector2(bracket.along_x * arm, 0), reticule_color_, line_width_, true);
    draw_line(bracket.corner, bracket.corner + Vector2(0, bracket.along_y * arm), reticule_color_, line_width_, true);
  }
}

}  // namespace kest::client
