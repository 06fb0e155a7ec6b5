// The zone server's messages applied to the client world: one handler per
// message kind that changes something, the kinds the client ignores leaving
// no trace. Without a world only the "[net]" progress lines appear.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "protocol/server_msg.h"

namespace kest::client {
class KestWorld;
}

namespace kest::client::net {

// Applies one message to `world` (null: no world found yet). A broken
// invariant raised inside a handler escapes as a fatal error; the pump drops
// that message and goes on with the next.
void dispatch_server_msg(KestWorld* world, protocol::ServerMsg&& message);

// Whether the dispatcher acts on (or prints for) the message kind with this
// wire index; the others are decoded and discarded.
bool acts_on_server_msg(std::size_t wire_index);

// The forms message fields take on their way to the world.
namespace zone_values {
// 2 for a cloak text holding "C" or "1", else 1 for one holding "S", else 0.
std::int64_t cloak_status(std::string_view cloak);
// The packed id as the unsigned decimal text that keys squad bases and meteors.
std::string packed_id_text(const core::BaseId& id);
// "Global", "Private", ... for channels 0 to 6.
std::string_view chat_channel_name(const protocol::ChatChannel& channel);
// ["a", "b"]: each text quoted (quotes and backslashes escaped), comma-separated.
std::string debug_list(std::span<const std::string> texts);
// A 32-bit float rounded to the nearest whole number, without a decimal point
// (hud_text.h's whole_number_text cuts toward zero instead).
std::string rounded_number_text(float value);
}  // namespace zone_values

}  // namespace kest::client::net
