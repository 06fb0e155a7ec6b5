// The request queue, the reply mailbox, the inboxes and the server-error slot.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/world/world_record.h"

namespace kest::client::world {

void queue_buy_ship(WorldRecord& world, std::string_view ship_def_id, std::int64_t slot);
void push_chat_line(WorldRecord& world, std::uint64_t sender_id, std::string channel, std::int64_t target_id,
                    std::string text);
void push_server_text(WorldRecord& world, std::string text);
void push_notice(WorldRecord& world, std::string text);

// What the log line of a server error starts with, before its reason.
inline constexpr std::string_view server_error_prefix = "[SERVER ERROR] ";

// Prints "[SERVER ERROR] <reason>", keeps that text as the last server error
// and posts the reason to the mailbox.
void set_last_server_error(WorldRecord& world, std::string_view reason);
// The last server error, which is cleared; empty text when there is none.
std::string take_last_server_error(WorldRecord& world);

// Reads the mailbox and leaves it empty, in one step.
PendingReply take_pending_reply(WorldRecord& world);

// Each moves every entry out in insertion order and leaves the list empty.
std::vector<WorldRequest> drain_outgoing_requests(WorldRecord& world);
std::vector<ChatLine> drain_chat_lines(WorldRecord& world);
std::vector<std::string> drain_server_texts(WorldRecord& world);
std::vector<SystemNotice> drain_system_notices(WorldRecord& world);

// Wall-clock milliseconds since the Unix epoch; 0 when the clock reads earlier.
std::uint64_t wall_clock_ms();

}  // namespace kest::client::world
