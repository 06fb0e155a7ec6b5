/*
 * Keeps one dictionary entry per player name and turns them into the label's text. The edit
 * methods change only the entries, and the text follows when refresh_display runs, so a caller can
 * make several edits and refresh once. online_players_text checks each entry as it goes and gives
 * either the full text or the first error, which is reported as fatal before the label is touched.
 */
#include "client/hud/online_players.h"

#include "client/class_binding.h"
#include "client/engine_adapter.h"
#include "client/engine_text.h"
#include "client/hud/hud_text.h"

namespace kest::client::hud {

using godot::ClassDB;
using godot::Dictionary;
using godot::Variant;

namespace {

// A missing key reads as a nil Variant and fails the same test as a wrong type, so both give one
// error. A float is refused too, not rounded.
std::expected<int64_t, std::string> integer_field(const Dictionary& entry, const char* key, const std::string& name) {
  const Variant value = entry.get(key, Variant());
  if (value.get_type() != Variant::INT) {
    return std::unexpected("the entry of '" + name + "' has no integer \"" + key + "\"");
  }
  return int64_t(value);
}

}  // namespace

std::expected<std::string, std::string> online_players_text(const Dictionary& entries, bool escape_names) {
  std::string text = "Online System Players: " + integer_text(entries.size()) + "\n\n";
  for (const auto& [key, value] : entries) {
    if (key.get_type() != Variant::STRING) return std::unexpected(std::string("an entry's key is not a String"));
    const std::string name = to_text(godot::String(key));
    if (value.get_type() != Variant::DICTIONARY)
      return std::unexpected("the entry of '" + name + "' is not a Dictionary");
    const Dictionary entry = value;
    int64_t figures[5];
    // The text below picks figures by index, so this order is fixed: 0 is team, 1 score, 2 bounty,
    // 3 kills and 4 deaths.
    const char* keys[5] = {"team", "score", "bounty", "kills", "deaths"};
    for (int i = 0; i < 5; ++i) {
      auto figure = integer_field(entry, keys[i], name);
      if (!figure) return std::unexpected(figure.error());
      figures[i] = *figure;
    }
    text += (escape_names ? escape_bbcode(name) : name) + " T: " + integer_text(figures[0]) +
            "\n SCORE: " + integer_text(shown_score(figures[1])) + " BTY: " + integer_text(figures[2]) +
            "\n K: " + integer_text(figures[3]) + ". D: " + integer_text(figures[4]) + "\n\n";
  }
  return text + "\n";
}

void KestOnlinePlayers::clear_entries() { entries_.clear(); }

void KestOnlinePlayers::update_or_insert_player(const godot::String& player_name, const Dictionary& entry) {
  entries_.set(player_name, entry);
}

void KestOnlinePlayers::remove_player(const godot::String& player_name) { entries_.erase(player_name); }

void KestOnlinePlayers::refresh_display() {
  // Entries set before the label joins the tree are kept, and _ready shows them.
  if (!is_inside_tree()) return;
  auto text = online_players_text(entries_, is_using_bbcode());
  // The dereference below depends on fatal not returning.
  if (!text) engine_adapter::fatal("KestOnlinePlayers: " + text.error());
  set_text(godot::String(*text));
}

void KestOnlinePlayers::_ready() { refresh_display(); }

void KestOnlinePlayers::_bind_methods() {
  // Scripts call this as "clear"; it empties the entries and leaves the shown text until a
  // refresh.
  ClassDB::bind_method(D_METHOD("clear"), &KestOnlinePlayers::clear_entries);
  ClassDB::bind_method(D_METHOD("update_or_insert_player", "player_name", "entry"),
                       &KestOnlinePlayers::update_or_insert_player);
  ClassDB::bind_method(D_METHOD("remove_player", "player_name"), &KestOnlinePlayers::remove_player);
  ClassDB::bind_method(D_METHOD("refresh_display"), &KestOnlinePlayers::refresh_display);
}

ClassDocumentation KestOnlinePlayers::class_documentation() {
  return {KEST_CLASS_DOC(KestOnlinePlayers, "Online player list display."), {}};
}

}  // namespace kest::client::hud
