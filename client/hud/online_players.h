// The flight HUD's list of the players in the zone with their team, score,
// bounty, kills and deaths, as plain lines. Entries are keyed by player name
// and shown in insertion order.
#pragma once

#include <expected>
#include <string>

#include "client/entry/class_documentation.h"
#include "engine/gui/rich_text_label.h"
#include "engine/variant/dictionary.h"

namespace kest::client::hud {

// The list's text, or what makes an entry unreadable. Names are escaped when
// `escape_names` (the label reads markup).
std::expected<std::string, std::string> online_players_text(const godot::Dictionary& entries, bool escape_names);

class KestOnlinePlayers : public godot::RichTextLabel {
  GDCLASS(KestOnlinePlayers, godot::RichTextLabel)

 public:
  // Registered at the Editor level.
  static ClassDocumentation class_documentation();
  void clear_entries();
  void update_or_insert_player(const godot::String& player_name, const godot::Dictionary& entry);
  void remove_player(const godot::String& player_name);
  // An unreadable entry fails the call (reported) and keeps the text.
  void refresh_display();

  // The undocked screen empties and refills the entries directly.
  godot::Dictionary& entries() { return entries_; }

  void _ready() override;

 protected:
  static void _bind_methods();

 private:
  godot::Dictionary entries_;
};

}  // namespace kest::client::hud
