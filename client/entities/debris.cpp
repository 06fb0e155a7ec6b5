/*
 * Shows the wreck of a ship as a faint grey picture at a given place and heading. setup looks for
 * the ship's SVG by its definition id and, if found, adds it as a child sprite; otherwise the node
 * draws a grey circle itself, and fallback_ tells _draw which case applies. Either form ends at
 * the same low alpha, at once or through a fade.
 */
#include "client/entities/debris.h"

#include <optional>
#include <string>

#include "client/class_binding.h"
#include "client/engine_text.h"
#include "engine/core/utility_functions.h"
#include "engine/io/dir_access.h"
#include "engine/io/file_access.h"
#include "engine/resources/dpi_texture.h"
#include "engine/scene/sprite_2d.h"
#include "engine/scene/tween.h"

namespace kest::client {

using godot::ClassDB;
using godot::Color;
using godot::String;
using godot::Variant;

ClassDocumentation KestDebris::class_documentation() {
  return {KEST_CLASS_DOC(KestDebris,
                         "Visual representation of ship debris — the ship SVG rendered via DpiTexture with "
                         "saturation=0 (greyscale) at low alpha."),
          {}};
}

namespace {

constexpr const char* ship_art_directory = "res://resources/art/ships";
// The final alpha for both forms, and also the starting alpha when no fade is asked for.
constexpr float faded_alpha = 0.3f;
constexpr double fade_seconds = 1.0;

// The SVG text of the first file in the art directory whose name ends in
// "_<id>.svg", or nothing.
std::optional<String> find_ship_art(const String& ship_def_id) {
  const godot::Ref<godot::DirAccess> directory = godot::DirAccess::open(ship_art_directory);
  if (directory.is_null()) return std::nullopt;
  // The leading underscore is part of the match: the id "scout" finds "human_scout.svg" but not
  // "scout.svg".
  const std::string suffix = "_" + to_text(ship_def_id) + ".svg";
  const godot::PackedStringArray names = directory->get_files();
  for (int64_t i = 0; i < names.size(); ++i) {
    const std::string name = to_text(names[i]);
    if (!name.ends_with(suffix)) continue;
    const godot::Ref<godot::FileAccess> file = godot::FileAccess::open(
        String((std::string(ship_art_directory) + "/" + std::string(name)).c_str()), godot::FileAccess::READ);
    // The first matching name decides: if it cannot be opened, the search ends and the caller
    // falls back to the circle instead of trying later names.
    if (file.is_null()) return std::nullopt;
    return file->get_as_text();
  }
  return std::nullopt;
}

void fade_in(godot::Node* node, godot::CanvasItem* faded) {
  const godot::Ref<godot::Tween> tween = node->create_tween();
  // The path "modulate:a" animates the alpha alone and leaves the colour as it is. No start value
  // is given, so the tween begins at the current alpha, which setup has already put at 0; it
  // passes 0.15 after half a second and ends at 0.3.
  if (tween.is_valid()) tween->tween_property(faded, "modulate:a", faded_alpha, fade_seconds);
}

}  // namespace

void KestDebris::_bind_methods() {
  ClassDB::bind_method(D_METHOD("setup", "id", "visual", "ship_def_id", "x", "y", "heading", "fade_in"),
                       &KestDebris::setup);
  bind_property(get_class_static(), script_property(Variant::INT, "debris_id"), &KestDebris::set_debris_id,
                &KestDebris::get_debris_id);
  bind_property(get_class_static(), script_property(Variant::INT, "visual_id"), &KestDebris::set_visual_id,
                &KestDebris::get_visual_id);
  bind_property(get_class_static(), script_property(Variant::STRING, "ship_def_id"), &KestDebris::set_ship_def_id,
                &KestDebris::get_ship_def_id);
}

// The last parameter is bound to scripts as "fade_in" but called fade here, because a parameter
// named fade_in would hide the helper function that the body calls.
void KestDebris::setup(int64_t id, int64_t visual, const String& ship_def_id, float x, float y, float heading,
                       bool fade) {
  debris_id_ = id;
  visual_id_ = visual;
  ship_def_id_ = ship_def_id;
  set_position(godot::Vector2(x, y));
  set_rotation(heading);
  // With a fade the picture starts invisible and the tween raises it; without one it has its final
  // alpha from the first frame.
  const float alpha = fade ? 0.0f : faded_alpha;

  if (const std::optional<String> art = find_ship_art(ship_def_id)) {
    godot::Ref<godot::DPITexture> texture;
    texture.instantiate();
    texture->set_source(*art);
    // Zero saturation turns the ship's colours to grey inside the texture, so the sprite's
    // modulate can stay white and carry only the alpha.
    texture->set_saturation(0.0f);
    auto* sprite = memnew(godot::Sprite2D);
    sprite->set_texture(texture);
    sprite->set_modulate(Color(1.0f, 1.0f, 1.0f, alpha));
    // The parent owns the sprite from here on and frees it together with itself.
    add_child(sprite);
    fallback_ = false;
    // The sprite holds the alpha in this case, so it is the one to fade, while the tween is
    // created on this node.
    if (fade) fade_in(this, sprite);
    return;
  }
  godot::UtilityFunctions::push_warning("Debris: ship SVG not found for def_id '", ship_def_id,
                                        "', using gray circle fallback");
  // There is no child sprite here, so grey and alpha go on the node itself, and the fade below
  // targets the node as well.
  set_modulate(Color(0.5f, 0.5f, 0.5f, alpha));
  fallback_ = true;
  if (fade) fade_in(this, this);
  queue_redraw();
}

// Paints nothing when artwork was found, because the child sprite then renders itself.
void KestDebris::_draw() {
  // White: the node's grey modulate gives the circle its colour and alpha.
  if (fallback_) draw_circle(godot::Vector2(0, 0), 12.0f, Color(1.0f, 1.0f, 1.0f, 1.0f), true, -1.0f, false);
}

}  // namespace kest::client
