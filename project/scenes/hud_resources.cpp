#include "project/scenes/hud_resources.h"

#include "engine/resources/resource_loader.h"
#include "engine/resources/style_box.h"

namespace kest::project {

void register_hud_resources() {
  // Panel frames by message kind: a texture-backed style box each, with its
  // own placeholder art.
  for (const char* path :
       {"res://resources/art/ui/panel_message_ui.tres", "res://resources/art/ui/panel_notice_ui.tres",
        "res://resources/art/ui/panel_warning_ui.tres", "res://resources/art/ui/panel_error_ui.tres"}) {
    godot::ResourceLoader::get_singleton()->register_factory(path, [] {
      godot::Ref<godot::StyleBoxTexture> style;
      style.instantiate();
      style->set_texture(godot::Texture2D::make_placeholder(64, 64));
      style->set_texture_margin_all(6);
      return godot::Ref<godot::Resource>(style);
    });
  }
}

}  // namespace kest::project
