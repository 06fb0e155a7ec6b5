/*
 * Turns a message type into a style resource and sets it as the panel's frame. Both the setter and
 * _ready end in apply_style, so the frame follows the stored type on entry and after later
 * changes, provided the style loads.
 */
#include "client/hud/message_panel.h"

#include "client/class_binding.h"
#include "client/engine_adapter.h"
#include "engine/resources/resource_loader.h"
#include "engine/resources/style_box.h"

namespace kest::client::hud {

const char* message_style_path(int32_t message_type) {
  constexpr const char* STYLES[] = {
      "res://resources/art/ui/panel_message_ui.tres",
      "res://resources/art/ui/panel_notice_ui.tres",
      "res://resources/art/ui/panel_warning_ui.tres",
  };
  // The unsigned cast moves negative types to the top of the range: -1 becomes 4294967295, fails
  // the test below and gets the error style.
  const auto index = static_cast<uint32_t>(message_type);
  return index < 3 ? STYLES[index] : "res://resources/art/ui/panel_error_ui.tres";
}

void KestMessagePanel::set_message_type(int32_t value) {
  // Stored first because apply_style reads the member; the new type stays even if its style does
  // not load.
  message_type_ = value;
  apply_style();
}

void KestMessagePanel::apply_style() {
  const char* path = message_style_path(message_type_);
  const godot::Ref<godot::Resource> loaded = godot::ResourceLoader::get_singleton()->load(path);
  if (loaded.is_null()) return;  // the loader has reported the missing file
  if (godot::Object::cast_to<godot::StyleBoxTexture>(loaded.ptr()) == nullptr) {
    engine_adapter::fatal(std::string("KestMessagePanel: expected a StyleBoxTexture at \"") + path + "\", found a " +
                          to_text(loaded->get_class()));
  }
  set("theme_override_styles/panel", loaded);
}

// Gives the default type 0 its frame when no setter has run.
void KestMessagePanel::_ready() { apply_style(); }

void KestMessagePanel::_bind_methods() {
  godot::ClassDB::bind_method(D_METHOD("apply_style"), &KestMessagePanel::apply_style);
  bind_property(get_class_static(), godot::PropertyInfo(godot::Variant::INT, "message_type"),
                &KestMessagePanel::set_message_type, &KestMessagePanel::get_message_type, "value");
}

ClassDocumentation KestMessagePanel::class_documentation() {
  return {KEST_CLASS_DOC(KestMessagePanel, "Panel that swaps its StyleBoxTexture based on message type."), {}};
}

}  // namespace kest::client::hud
