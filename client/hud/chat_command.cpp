#include "client/hud/chat_command.h"

#include "client/hud/hud_text.h"
#include "client/world/definition_dumps.h"

namespace kest::client::hud {

namespace {

// The command words are ASCII, so an ASCII case fold finds them at the same
// byte offsets as in the line typed.
bool starts_with_folded(std::string_view line, std::string_view prefix) {
  if (line.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = line[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

std::string rest_after(std::string_view line, std::string_view prefix) {
  return std::string(trim_white_space(line.substr(prefix.size())));
}

}  // namespace

ChatCommand parse_chat_command(std::string_view line) {
  if (starts_with_folded(line, "/*arena ")) return chat::Arena{rest_after(line, "/*arena ")};
  if (starts_with_folded(line, "/team ")) return chat::Team{rest_after(line, "/team ")};
  if (starts_with_folded(line, "/squad ")) return chat::Squad{rest_after(line, "/squad ")};
  if (starts_with_folded(line, "/w ")) {
    const std::vector<std::string> pieces = world::split_chat_command(line);
    if (pieces.size() < 3) return chat::Usage{};
    return chat::Whisper{pieces[1], std::string(trim_white_space(pieces[2]))};
  }
  return chat::Global{std::string(line)};
}

}  // namespace kest::client::hud
