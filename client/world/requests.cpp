/*
 * Holds outgoing requests, received text lines and the latest server error in the world record
 * until a caller collects them. Lists grow by appending and are emptied by draining, while the
 * error text and the reply sit in single slots, where a new value replaces an unread one. Reading
 * is consuming in both cases, so one collector per list or slot gets the content.
 */
#include "client/world/requests.h"

#include <chrono>
#include <utility>

#include "engine/core/utility_functions.h"

namespace kest::client::world {

namespace {

// Moves the entries out and keeps the list's storage.
template <class T>
std::vector<T> drain(std::vector<T>& list) {
  std::vector<T> taken(std::make_move_iterator(list.begin()), std::make_move_iterator(list.end()));
  list.clear();
  return taken;
}

}  // namespace

void queue_buy_ship(WorldRecord& world, std::string_view ship_def_id, std::int64_t slot) {
  world.requests.emplace_back(world_request::BuyShip{std::string(ship_def_id), slot});
}

void push_chat_line(WorldRecord& world, std::uint64_t sender_id, std::string channel, std::int64_t target_id,
                    std::string text) {
  world.chat_lines.push_back(ChatLine{sender_id, std::move(channel), target_id, std::move(text)});
}

void push_server_text(WorldRecord& world, std::string text) { world.server_texts.push_back(std::move(text)); }

void push_notice(WorldRecord& world, std::string text) {
  world.notices.push_back(SystemNotice{"HOST", std::move(text)});
}

// The log line and the stored text carry the prefix, but the mailbox gets the bare reason. An
// unread reply of another kind is overwritten too.
void set_last_server_error(WorldRecord& world, std::string_view reason) {
  std::string line = std::string(server_error_prefix) + std::string(reason);
  godot::print(godot::String(line));
  world.last_server_error = std::move(line);
  world.pending_reply = pending_reply::ServerError{std::string(reason)};
}

std::string take_last_server_error(WorldRecord& world) {
  std::string text = std::move(world.last_server_error).value_or(std::string());
  // Moving the text out leaves the optional engaged, so without the reset an error would still
  // seem to be present.
  world.last_server_error.reset();
  return text;
}

PendingReply take_pending_reply(WorldRecord& world) {
  return std::exchange(world.pending_reply, PendingReply{pending_reply::None{}});
}

std::vector<WorldRequest> drain_outgoing_requests(WorldRecord& world) { return drain(world.requests); }
std::vector<ChatLine> drain_chat_lines(WorldRecord& world) { return drain(world.chat_lines); }
std::vector<std::string> drain_server_texts(WorldRecord& world) { return drain(world.server_texts); }
std::vector<SystemNotice> drain_system_notices(WorldRecord& world) { return drain(world.notices); }

std::uint64_t wall_clock_ms() {
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since_epoch).count();
  // A negative count would wrap when cast: -1 would become 18446744073709551615.
  return ms < 0 ? 0 : static_cast<std::uint64_t>(ms);
}

}  // namespace kest::client::world
