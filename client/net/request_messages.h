// The zone message each of the world's queued requests becomes.
#pragma once

#include <optional>

#include "client/world/world_requests.h"
#include "protocol/client_msg.h"

namespace kest::client::net {

// None for the two requests that are not plain messages: the zone connect
// (the socket connects instead) and the zone join (sent through the game
// bridge). Numbers narrow to the message's widths; station ids unpack.
std::optional<protocol::ClientMsg> zone_message_for(world::WorldRequest request);

}  // namespace kest::client::net
