// What one submitted chat line asks for.
#pragma once

#include <string>
#include <string_view>
#include <variant>

namespace kest::client::hud {

namespace chat {
struct Global {
  std::string text;
};
struct Team {
  std::string text;
};
struct Squad {
  std::string text;
};
struct Whisper {
  std::string player_name;
  std::string text;
};
struct Arena {
  std::string text;
};
// A "/w " line without both a name and a text.
struct Usage {};
}  // namespace chat

using ChatCommand = std::variant<chat::Global, chat::Team, chat::Squad, chat::Whisper, chat::Arena, chat::Usage>;

// `line` already trimmed. Command words match in any letter case; payloads
// keep the case typed.
ChatCommand parse_chat_command(std::string_view line);

}  // namespace kest::client::hud
