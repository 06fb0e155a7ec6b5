/*
 * Builds chat log rows from the three inbox lists and keeps no state between calls. chat_rows
 * walks the lists in a fixed order, asks the caller's player_name for the sender of a chat line,
 * and gets the line's colour and weight from chat_line_style, a linear search of a small table.
 * Server texts and notices bypass that table and carry fixed styles.
 */
#include "client/ui/ui_controller/chat_feed.h"

#include <array>
#include <utility>

namespace kest::client::ui {

namespace {

const godot::Color WHITE(1.0f, 1.0f, 1.0f, 1.0f);
const godot::Color HOST_YELLOW(1.0f, 1.0f, 0.2f, 1.0f);

struct ChannelStyle {
  std::string_view channel;
  ChatStyle style;
};

const std::array<ChannelStyle, 6>& channel_styles() {
  static const std::array<ChannelStyle, 6> styles = {{
      {"Team", {godot::Color(0.0f, 1.0f, 0.0f, 1.0f), false}},
      {"Squad", {godot::Color(0.0f, 0.68f, 1.0f, 1.0f), false}},
      {"Private", {godot::Color(1.0f, 0.0f, 1.0f, 1.0f), false}},
      {"Arena", {godot::Color(1.0f, 0.0f, 1.0f, 1.0f), false}},
      {"War", {godot::Color(1.0f, 0.5f, 0.0f, 1.0f), true}},
      {"Staff", {godot::Color(1.0f, 1.0f, 0.0f, 1.0f), true}},
  }};
  return styles;
}

}  // namespace

ChatStyle chat_line_style(std::string_view channel) {
  for (const ChannelStyle& entry : channel_styles()) {
    if (entry.channel == channel) return entry.style;
  }
  return ChatStyle{WHITE, false};
}

std::vector<ChatRow> chat_rows(const ChatInboxes& inboxes,
                               const std::function<std::string(std::uint64_t)>& player_name) {
  std::vector<ChatRow> rows;
  // Every inbox entry yields exactly one row, so this sum is the final size and the vector does
  // not reallocate while it fills.
  rows.reserve(inboxes.lines.size() + inboxes.server_texts.size() + inboxes.notices.size());
  for (const world::ChatLine& line : inboxes.lines) {
    std::string sender = player_name(line.sender_id);
    // Id 42 without a name becomes "P42", so unnamed senders can still be told apart.
    if (sender.empty()) sender = "P" + std::to_string(line.sender_id);
    rows.push_back(ChatRow{std::move(sender), line.text, chat_line_style(line.channel)});
  }
  for (const std::string& text : inboxes.server_texts) rows.push_back(ChatRow{"HOST", text, {HOST_YELLOW, true}});
  for (const world::SystemNotice& notice : inboxes.notices) {
    rows.push_back(ChatRow{notice.sender, notice.text, {WHITE, false}});
  }
  return rows;
}

}  // namespace kest::client::ui
