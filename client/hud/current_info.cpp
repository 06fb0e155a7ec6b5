/*
 * Holds the player's figures in one state struct and rewrites the whole table from it whenever one
 * changes. Each setter stores its value and then calls update_display, which does nothing outside
 * the tree, so values set early wait in the state until _ready draws them. Setting all five
 * figures inside the tree therefore rebuilds the text five times.
 */
#include "client/hud/current_info.h"

#include "client/class_binding.h"
#include "client/hud/child_lookup.h"
#include "client/hud/hud_text.h"
#include "engine/gui/rich_text_label.h"

namespace kest::client::hud {

using godot::ClassDB;
using godot::PropertyInfo;
using godot::Variant;

// Only the name can hold markup, since the other values are digits, signs and commas. The table is
// closed here because the text is replaced as a whole and nothing is appended to it. A score of
// 1249 is shown as 24, and funds of 1234567 as 1,234,567.
std::string current_info_text(const CurrentInfoState& state) {
  return "[table=2]\n" + table_row("#00aaff", "Name:", escape_bbcode(state.player_name)) + "\n" +
         table_row("green", "Funds:", grouped_thousands(state.funds)) + "\n" +
         table_row("yellow", "Team:", integer_text(state.team)) + "\n" +
         table_row("red", "Bounty:", integer_text(state.bounty)) + "\n" +
         table_row("#00aaff", "Score:", integer_text(shown_score(state.score))) + "\n[/table]";
}

void KestCurrentInfo::set_player_name(const godot::String& value) {
  state_.player_name = to_text(value);
  update_display();
}

void KestCurrentInfo::set_funds(int64_t value) {
  state_.funds = value;
  update_display();
}

void KestCurrentInfo::set_team(int64_t value) {
  state_.team = value;
  update_display();
}

void KestCurrentInfo::set_bounty(int64_t value) {
  state_.bounty = value;
  update_display();
}

// Keeps the score undivided, so the property reads back what was set; only the text shows it
// divided.
void KestCurrentInfo::set_score(int64_t value) {
  state_.score = value;
  update_display();
}

// Also callable from scripts. Without "%InfoText" the state is kept and nothing is drawn.
void KestCurrentInfo::update_display() {
  if (!is_inside_tree()) return;
  auto* text = find_child<godot::RichTextLabel>(*this, "%InfoText");
  if (text == nullptr) return;
  text->set_text(godot::String(current_info_text(state_)));
}

// Shows the defaults, or whatever the setters stored before the panel entered the tree.
void KestCurrentInfo::_ready() { update_display(); }

void KestCurrentInfo::_bind_methods() {
  ClassDB::bind_method(D_METHOD("update_display"), &KestCurrentInfo::update_display);
  bind_property(get_class_static(), PropertyInfo(Variant::STRING, "player_name"), &KestCurrentInfo::set_player_name,
                &KestCurrentInfo::get_player_name, "value");
  bind_property(get_class_static(), PropertyInfo(Variant::INT, "funds"), &KestCurrentInfo::set_funds,
                &KestCurrentInfo::get_funds, "value");
  bind_property(get_class_static(), PropertyInfo(Variant::INT, "team"), &KestCurrentInfo::set_team,
                &KestCurrentInfo::get_team, "value");
  bind_property(get_class_static(), PropertyInfo(Variant::INT, "bounty"), &KestCurrentInfo::set_bounty,
                &KestCurrentInfo::get_bounty, "value");
  bind_property(get_class_static(), PropertyInfo(Variant::INT, "score"), &KestCurrentInfo::set_score,
                &KestCurrentInfo::get_score, "value");
}

ClassDocumentation KestCurrentInfo::class_documentation() {
  return {KEST_CLASS_DOC(KestCurrentInfo, "Current player info panel — displays name, funds, team, bounty, score."),
          {}};
}

}  // namespace kest::client::hud
