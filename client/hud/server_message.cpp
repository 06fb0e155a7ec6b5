/*
 * Writes the given texts and a severity into named children of the scene. Title and body go to
 * rich text labels and are escaped first, while the footer goes to plain labels as it is. Nothing
 * is stored here, so each call needs its children in place.
 */
#include "client/hud/server_message.h"

#include "client/class_binding.h"
#include "client/engine_text.h"
#include "client/hud/child_lookup.h"
#include "client/hud/hud_text.h"
#include "engine/gui/containers.h"
#include "engine/gui/label.h"
#include "engine/gui/rich_text_label.h"

namespace kest::client::hud {

using godot::String;

void KestServerMessage::set_message(const String& title, const String& message, int32_t severity) {
  require_child<godot::RichTextLabel>(*this, "%MessageTitle").set_text(String(escape_bbcode(to_text(title))));
  require_child<godot::RichTextLabel>(*this, "%MessageText").set_text(String(escape_bbcode(to_text(message))));
  // Set by property name, so this code needs no type beyond PanelContainer; the name must match
  // the property that KestMessagePanel binds.
  require_child<godot::PanelContainer>(*this, "%MessageBody").set("message_type", static_cast<int64_t>(severity));
}

void KestServerMessage::set_menu_data(const String& version, const String& copyright) {
  require_child<godot::Label>(*this, "%FooterVersion").set_text(version);
  require_child<godot::Label>(*this, "%FooterCopyright").set_text(copyright);
}

void KestServerMessage::_bind_methods() {
  godot::ClassDB::bind_method(D_METHOD("set_message", "title", "message", "severity"), &KestServerMessage::set_message);
  godot::ClassDB::bind_method(D_METHOD("set_menu_data", "version", "copyright"), &KestServerMessage::set_menu_data);
}

ClassDocumentation KestServerMessage::class_documentation() {
  return {KEST_CLASS_DOC(KestServerMessage, "Full-screen server message display with logo, message panel, and footer."),
          {}};
}

}  // namespace kest::client::hud
