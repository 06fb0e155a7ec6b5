// What the UI controller moves from the world's three inboxes into the chat
// log each frame: every chat line with its sender's name and its channel's
// colour, then every server text as a "HOST" row, then every notice.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "client/world/world_requests.h"
#include "engine/variant/color.h"

namespace kest::client::ui {

struct ChatStyle {
  godot::Color color;
  bool bold = false;
};

// By the channel's exact (case-sensitive) name; "Global" and unknown names
// are white and plain.
ChatStyle chat_line_style(std::string_view channel);

// One row for the chat log's add_message.
struct ChatRow {
  std::string sender;
  std::string text;
  ChatStyle style;
  bool operator==(const ChatRow&) const = default;
};

// The inboxes' entries as the world handed them over, in its order.
struct ChatInboxes {
  std::vector<world::ChatLine> lines;
  std::vector<std::string> server_texts;
  std::vector<world::SystemNotice> notices;
};

// The rows in feed order: chat lines, server texts, notices. A sender the
// player registry does not name (`player_name` answers "") shows as "P" and
// the id.
std::vector<ChatRow> chat_rows(const ChatInboxes& inboxes,
                               const std::function<std::string(std::uint64_t)>& player_name);

}  // namespace kest::client::ui
