// The chat panel: a two-column log of (sender, message) rows and a one-line
// input whose submitted lines become chat sent through the game bridge, or a
// local "HOST" row for a misused command.
#pragma once

#include <cstddef>
#include <deque>
#include <string>

#include "client/entry/class_documentation.h"
#include "engine/gui/containers.h"

namespace kest::client::hud {

// "#RRGGBB" of the colour's channels (alpha ignored), each truncated from
// channel x 255 and held to 0..255.
std::string chat_color_text(const godot::Color& color);
// One log row; sender and message are escaped so that neither can add markup.
std::string chat_row(std::string_view sender, std::string_view message, const godot::Color& color, bool is_bold);

class KestChatLog : public godot::PanelContainer {
  GDCLASS(KestChatLog, godot::PanelContainer)

 public:
  // Registered at the Editor level.
  static ClassDocumentation class_documentation();
  // The log shows at most this many rows; once it holds that many the oldest
  // TRIMMED_ROWS go in one rewrite of the log.
  static constexpr std::size_t MAX_ROWS = 400;
  static constexpr std::size_t TRIMMED_ROWS = 100;

  void start_input();
  void add_line(const godot::String& message, const godot::Color& color, bool is_bold);
  void add_message(const godot::String& sender, const godot::String& message, const godot::Color& color, bool is_bold);
  bool is_chat_focused() const;
  void clear_messages();
  void _on_send_chat(const godot::String& text);
  void _on_cancelled(bool editing);

  void set_unfocused_last_frame(bool value) { unfocused_last_frame_ = value; }
  bool get_unfocused_last_frame() const { return unfocused_last_frame_; }

  void _ready() override;

 protected:
  static void _bind_methods();

 private:
  void close_input();
  void send_to_bridge(const char* method, const std::string& text);
  void whisper(const std::string& player_name, const std::string& text);

  // The rows shown, kept only to drop the oldest when the log is full.
  std::deque<std::string> rows_;
  bool unfocused_last_frame_ = false;
};

}  // namespace kest::client::hud
