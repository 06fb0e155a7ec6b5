/*
 * Turns submitted input lines into calls on the game bridge or local notices, and shows messages
 * as rows of one BBCode table. The input's signals lead to _on_send_chat and _on_cancelled, and
 * both end in close_input. Rows reach the label through add_message, which keeps a copy in rows_
 * so that the log can be rebuilt without its oldest rows. The label and rows_ must therefore
 * change together. Children are looked up on each use, and a missing one makes the step do
 * nothing.
 */
#include "client/hud/chat_log.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "client/autoload.h"
#include "client/class_binding.h"
#include "client/engine_text.h"
#include "client/hud/chat_command.h"
#include "client/hud/child_lookup.h"
#include "client/hud/hud_text.h"
#include "core/util/exact_math.h"
#include "engine/gui/line_edit.h"
#include "engine/gui/rich_text_label.h"

namespace kest::client::hud {

using godot::Callable;
using godot::ClassDB;
using godot::Color;
using godot::LineEdit;
using godot::RichTextLabel;

namespace {

const Color RED(1.0f, 0.0f, 0.0f, 1.0f);
const Color MAGENTA(1.0f, 0.0f, 1.0f, 1.0f);
// The table is left open so that rows appended later still fall inside it.
constexpr const char* EMPTY_LOG = "[table=2]\n";
constexpr const char* HOST = "HOST";

// The cast holds a negative channel at 0 and the minimum holds one above 1.0 at 255. A channel of
// 0.5 gives 127.5, which truncates to 127, written as 7F.
unsigned channel_byte(float channel) { return std::min(core::saturating_cast<uint32_t>(channel * 255.0f), 255u); }

// Sets the whole content, even when the text property already holds it.
void replace_content(RichTextLabel& label, const std::string& text) {
  label.clear();
  label.set_text(godot::String());
  label.set_text(godot::String(text));
}

}  // namespace

// The buffer holds the seven characters and snprintf's terminator, which the returned string
// leaves out.
std::string chat_color_text(const Color& color) {
  std::array<char, 8> text{};
  std::snprintf(text.data(), text.size(), "#%02X%02X%02X", channel_byte(color.r), channel_byte(color.g),
                channel_byte(color.b));
  return std::string(text.data(), 7);
}

// Both texts are escaped before the bold tags are put around them; the other way round the tags
// themselves would be shown as text. The colon belongs to the label cell and is bold with it.
std::string chat_row(std::string_view sender, std::string_view message, const Color& color, bool is_bold) {
  const std::string colour = chat_color_text(color);
  const std::string open = is_bold ? "[b]" : "";
  const std::string close = is_bold ? "[/b]" : "";
  const std::string label = open + escape_bbcode(sender) + ":" + close;
  return table_row(colour.c_str(), label.c_str(), open + escape_bbcode(message) + close) + "\n";
}

void KestChatLog::start_input() {
  LineEdit* input = find_child<LineEdit>(*this, "%Input");
  if (input == nullptr) return;
  // Blocked while the input takes focus and enters editing, so these steps do not call back into
  // _on_cancelled.
  input->set_block_signals(true);
  input->set_focus_mode(godot::Control::FOCUS_ALL);
  input->grab_focus();
  input->call("edit");
  input->set_block_signals(false);
}

void KestChatLog::close_input() {
  LineEdit* input = find_child<LineEdit>(*this, "%Input");
  if (input == nullptr) return;
  // Blocked, so losing the focus sends no second "editing_toggled" here.
  input->set_block_signals(true);
  input->set_text(godot::String());
  input->deselect();
  input->release_focus();
  // This class only raises the flag. It goes back to false through the property's setter, so
  // whoever reads it has to clear it.
  unfocused_last_frame_ = true;
  input->set_block_signals(false);
}

void KestChatLog::add_line(const godot::String& message, const Color& color, bool is_bold) {
  add_message(HOST, message, color, is_bold);
}

// A message that arrives while the panel is outside the tree or has no "%Content" is dropped, not
// kept for later.
void KestChatLog::add_message(const godot::String& sender, const godot::String& message, const Color& color,
                              bool is_bold) {
  if (!is_inside_tree()) return;
  RichTextLabel* content = find_child<RichTextLabel>(*this, "%Content");
  if (content == nullptr) return;
  rows_.push_back(chat_row(to_text(sender), to_text(message), color, is_bold));
  // The usual case appends one row and leaves the rest of the label alone. The 400th row still
  // goes this way; the 401st removes the oldest 100, leaving 301, so 99 more can be appended
  // before the next rewrite.
  if (rows_.size() <= MAX_ROWS) {
    content->append_text(godot::String(rows_.back()));
    return;
  }
  rows_.erase(rows_.begin(), rows_.begin() + TRIMMED_ROWS);
  std::string text = EMPTY_LOG;
  for (const std::string& row : rows_) text += row;
  replace_content(*content, text);
}

bool KestChatLog::is_chat_focused() const {
  const LineEdit* input = find_child<LineEdit>(*this, "%Input");
  return input != nullptr && input->has_focus();
}

// Returns before touching rows_ when there is no label, so the stored rows and the shown ones stay
// the same.
void KestChatLog::clear_messages() {
  if (!is_inside_tree()) return;
  RichTextLabel* content = find_child<RichTextLabel>(*this, "%Content");
  if (content == nullptr) return;
  rows_.clear();
  replace_content(*content, EMPTY_LOG);
}

// Without the bridge the text is dropped and no notice is shown.
void KestChatLog::send_to_bridge(const char* method, const std::string& text) {
  if (godot::Node* bridge = autoload(*this, "GameBridge")) bridge->call(method, godot::String(text));
}

void KestChatLog::whisper(const std::string& player_name, const std::string& text) {
  godot::Node* world = autoload(*this, "World");
  // A missing World gives a nil Variant, which fails the type test below and so gets the same
  // answer as an unknown name.
  const godot::Variant id =
      world != nullptr ? world->call("player_id_by_name", godot::String(player_name)) : godot::Variant();
  // The type is tested first, so the conversion to int64_t is made only on an integer. A negative
  // id counts as not found.
  if (id.get_type() != godot::Variant::INT || int64_t(id) < 0) {
    add_message(HOST, godot::String("No player named '" + player_name + "' is online."), RED, true);
    return;
  }
  if (godot::Node* bridge = autoload(*this, "GameBridge")) bridge->call("send_chat_private", id, godot::String(text));
}

void KestChatLog::_on_send_chat(const godot::String& text) {
  const std::string typed = to_text(text);
  // A view into `typed`, which has to outlive it.
  const std::string_view line = trim_white_space(typed);
  if (line.empty()) {
    close_input();
    return;
  }
  // The last branch takes Usage. A new alternative of ChatCommand would fall into it too until it
  // gets a branch of its own.
  std::visit(
      [&](const auto& command) {
        using Kind = std::decay_t<decltype(command)>;
        if constexpr (std::is_same_v<Kind, chat::Global>) {
          send_to_bridge("send_chat_global", command.text);
        } else if constexpr (std::is_same_v<Kind, chat::Team>) {
          send_to_bridge("send_chat_team", command.text);
        } else if constexpr (std::is_same_v<Kind, chat::Squad>) {
          send_to_bridge("send_chat_squad", command.text);
        } else if constexpr (std::is_same_v<Kind, chat::Whisper>) {
          whisper(command.player_name, command.text);
        } else if constexpr (std::is_same_v<Kind, chat::Arena>) {
          // Shown in this log only; nothing goes to the bridge.
          add_message(HOST, godot::String(command.text), MAGENTA, true);
        } else {
          add_message(HOST, "Usage: /w <player_name> <message>", RED, true);
        }
      },
      parse_chat_command(line));
  // Runs after a usage or unknown-player notice as well, so the typed line is cleared even when
  // nothing was sent.
  close_input();
}

// Called at both ends of editing; only the end closes the input.
void KestChatLog::_on_cancelled(bool editing) {
  if (!editing) close_input();
}

void KestChatLog::_ready() {
  if (LineEdit* input = find_child<LineEdit>(*this, "%Input")) {
    input->connect("text_submitted", Callable(this, "_on_send_chat"));
    input->connect("editing_toggled", Callable(this, "_on_cancelled"));
  }
  // Writes the opening table tag, without which the first appended row would stand outside a
  // table.
  clear_messages();
}

// The two handlers must be bound under exactly the names that _ready puts in its Callables.
void KestChatLog::_bind_methods() {
  ClassDB::bind_method(D_METHOD("start_input"), &KestChatLog::start_input);
  ClassDB::bind_method(D_METHOD("add_line", "message", "color", "is_bold"), &KestChatLog::add_line);
  ClassDB::bind_method(D_METHOD("add_message", "sender", "message", "color", "is_bold"), &KestChatLog::add_message);
  ClassDB::bind_method(D_METHOD("is_chat_focused"), &KestChatLog::is_chat_focused);
  ClassDB::bind_method(D_METHOD("clear_messages"), &KestChatLog::clear_messages);
  ClassDB::bind_method(D_METHOD("_on_send_chat", "text"), &KestChatLog::_on_send_chat);
  ClassDB::bind_method(D_METHOD("_on_cancelled", "editing"), &KestChatLog::_on_cancelled);
  bind_property(get_class_static(), godot::PropertyInfo(godot::Variant::BOOL, "unfocused_last_frame"),
                &KestChatLog::set_unfocused_last_frame, &KestChatLog::get_unfocused_last_frame);
}

ClassDocumentation KestChatLog::class_documentation() {
  return {KEST_CLASS_DOC(KestChatLog, "Chat log panel — input handling and message display."),
          {{"add_line",
            "Add a single-line message without a sender. Renders through the standard 2-column chat table "
            "using [code]&quot;HOST&quot;[/code] as the sender so there is no visual break between rows."}}};
}

}  // namespace kest::client::hud
