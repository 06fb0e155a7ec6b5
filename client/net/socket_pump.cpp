// KestNetworkSocket's per-frame pump: what the connection tasks delivered
// reaches the game here, once per frame, on the main thread.
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "client/engine_adapter.h"
#include "client/net/bridge_links.h"
#include "client/net/request_messages.h"
#include "client/net/socket.h"
#include "client/net/zone_dispatch.h"
#include "client/world/kest_world.h"
#include "client/world/requests.h"
#include "engine/core/error_macros.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/viewport.h"

namespace kest::client::net {

namespace {

using world::WorldRecord;

// Null means either that the node is outside the scene tree or that the root has no child of that
// name; callers treat both alike.
godot::Node* root_child(const godot::Node& node, const char* name) {
  godot::SceneTree* tree = node.get_tree();
  godot::Node* root = tree != nullptr ? tree->get_root() : nullptr;
  return root != nullptr ? root->get_node_or_null(name) : nullptr;
}

// Decodes every frame of one channel's batch, warning about (and dropping)
// the ones that do not decode, as far as the connection's limiter admits.
template <class Message, class Frames, class Decode>
std::vector<Message> decode_batch(const Frames& frames, Decode decode, const char* type_name,
                                  WarningLimiter& warnings) {
  std::vector<Message> messages;
  messages.reserve(frames.size());
  for (const std::span<const std::uint8_t> frame : frames) {
    // A frame that fails is left out and the others keep their order, so the result can be shorter
    // than the batch. The limiter is asked only on a failure: the first five it admits are printed
    // here, later ones are only counted, for summarise_warnings() to report.
    auto decoded = decode(frame);
    if (decoded) {
      messages.push_back(std::move(*decoded));
    } else if (warnings.admit()) {
      WARN_PRINT(std::string("failed to deserialize ") + type_name + " (" + std::to_string(frame.size()) +
                 " bytes): " + std::string(protocol::decode_error_text(decoded.error())));
    }
  }
  return messages;
}

// The cause of a disconnection, and what it left unsent, for its log line.
std::string disconnection(const SocketStatus& event) {
  // The result is appended directly to "disconnected": a cause of "timed out" with 3 unsent
  // messages gives ": timed out (3 queued messages not sent)", and no cause with nothing unsent
  // gives an empty string.
  std::string text = event.text.empty() ? std::string() : ": " + event.text;
  if (event.unsent != 0) text += " (" + std::to_string(event.unsent) + " queued messages not sent)";
  return text;
}

// The record's flag that the channel's connection is up.
bool& connected_flag(WorldRecord& world, Channel channel) {
  // The reference points into the record, so it is to be used only inside the with_record() edit
  // that supplied the record.
  return channel == Channel::Auth ? world.auth_connected : world.game_connected;
}

// Runs one step; a broken invariant inside it is reported on the engine's
// error output and ends only that step, so the rest of the frame goes on.
template <class Step>
void guarded(const char* context, Step&& step) {
  // The context goes in as a callable, so its string is built only if guarded_call() asks for it.
  engine_adapter::guarded_call(std::forward<Step>(step), [context] { return std::string(context); });
}

}  // namespace

// Resolved anew from the stored handle on each call; the answer can be null, which callers have to
// allow for.
KestWorld* KestNetworkSocket::world() const { return world_.get_or_null(); }

void KestNetworkSocket::find_world(Channel channel) {
  // The auth connect keeps the first world it found; the zone connect takes
  // the current one.
  if (channel == Channel::Auth && world() != nullptr) return;
  // A missing node, or one of another type, leaves world_ as it was instead of clearing it.
  if (auto* found = godot::Object::cast_to<KestWorld>(root_child(*this, "World"))) world_ = found;
}

void KestNetworkSocket::process(double delta) {
  // The bridge counts its own sends. They are added before advance_stats(), so they fall into the
  // interval that call may close.
  if (KestGameBridge* bridge = find_game_bridge(*this)) {
    const TakenCounts counts = bridge->take_counters();
    core_.stats().count_tx(counts.tx_bytes, counts.tx_msgs);
  }
  core_.advance_stats(delta);

  // Status events go before requests and frames. A GameConnected event clears the world and queues
  // JoinZone, so the drain below can pick the request up in the same call, and zone frames
  // dispatched further down are not wiped by that clear.
  for (const SocketStatus& event : core_.take_status()) act_on_status(event);

  if (KestWorld* world_node = world()) {
    // The requests are taken out in one edit and acted on after it has ended, so a step that edits
    // the record again does not do so from within this one.
    auto requests = world_node->with_record("drain_outgoing_requests",
                                            [](WorldRecord& world) { return world::drain_outgoing_requests(world); });
    for (world::WorldRequest& request : requests) {
      guarded("KestNetworkSocket::process (world request)", [&] { act_on_request(std::move(request)); });
    }
  }

  // The budget ends a take at the first whole read that reaches 4 MiB or 16,384 frames, so a long
  // backlog is spread over several calls instead of stalling one.
  auto responses = decode_batch<protocol::AccountResponse>(core_.take_received(Channel::Auth, pump_receive_budget),
                                                           protocol::decode_account_response, "AccountResponse",
                                                           warnings(Channel::Auth).undecodable);
  for (protocol::AccountResponse& response : responses) {
    guarded("KestNetworkSocket::dispatch_account_response", [&] { dispatch_account_response(std::move(response)); });
  }

  dispatch_zone_frames(core_.take_received(Channel::Game, pump_receive_budget));
  // Runs after both channels are decoded, so this frame's failures are already counted.
  summarise_warnings(delta);
}

void KestNetworkSocket::summarise_warnings(double delta) {
  for (const Channel channel : {Channel::Auth, Channel::Game}) {
    ChannelWarnings& channel_warnings = warnings(channel);
    const bool auth = channel == Channel::Auth;
    // due() also moves the limiter's clock, so it has to run every frame, even with nothing held
    // back. If 12 frames fail in a connection's first second, five are printed in full and this
    // line reports 7 more.
    if (const std::uint64_t held_back = channel_warnings.undecodable.due(delta)) {
      WARN_PRINT(std::string("failed to deserialize ") + (auth ? "AccountResponse" : "ServerMsg") + ": " +
                 std::to_string(held_back) + " more frames in the last second");
    }
    // Refused sends skip admit() and are only ever summed up. They are handed over before due(),
    // so a second that ends in this frame includes them; take_refused() answers only what is new
    // since its last call, so none is counted twice.
    channel_warnings.refused.hold_back(core_.take_refused(channel));
    if (const std::uint64_t refused = channel_warnings.refused.due(delta)) {
      WARN_PRINT(std::string("[net] ") + (auth ? "auth" : "zone") + " send queue full: " + std::to_string(refused) +
                 " messages dropped in the last second");
    }
  }
}

// For payloads held one by one. It shares the zone limiter with the overload below, so both draw
// on the same five full warnings.
void KestNetworkSocket::dispatch_zone_frames(const std::vector<Payload>& frames) {
  dispatch_zone_messages(decode_batch<protocol::ServerMsg>(frames, protocol::decode_server_msg, "ServerMsg",
                                                           warnings(Channel::Game).undecodable));
}

void KestNetworkSocket::dispatch_zone_frames(const ReceivedFrames& frames) {
  dispatch_zone_messages(decode_batch<protocol::ServerMsg>(frames, protocol::decode_server_msg, "ServerMsg",
                                                           warnings(Channel::Game).undecodable));
}

// A channel has two senders, the core's and the clone held by its bridge node. Both must go: with
// one left, payloads could still be queued to a connection that has ended. Frames already received
// stay available to take_received().
void KestNetworkSocket::release_senders(Channel channel) {
  core_.release_sender(channel);
  if (channel == Channel::Auth) {
    if (KestAuthBridge* bridge = find_auth_bridge(*this)) bridge->set_sender(std::nullopt);
  } else if (KestGameBridge* bridge = find_game_bridge(*this)) {
    bridge->set_sender(std::nullopt);
  }
}

void KestNetworkSocket::dispatch_zone_messages(std::vector<protocol::ServerMsg> messages) {
  KestWorld* world_node = world();
  for (protocol::ServerMsg& message : messages) {
    // Guarding each message separately lets those after a failing one still be dispatched, in
    // order of arrival.
    guarded("KestNetworkSocket::dispatch_server_msg",
            [&] { net::dispatch_server_msg(world_node, std::move(message)); });
  }
}

// Relies on take_status() having removed the events of replaced tasks; otherwise the end of an old
// connection would release the senders and lower the flag of the new one.
void KestNetworkSocket::act_on_status(const SocketStatus& event) {
  using Kind = SocketStatus::Kind;
  KestWorld* world_node = world();
  // Does nothing without a world, so the cases below can log and release senders whether or not
  // one exists.
  const auto edit = [world_node](auto&& body) {
    if (world_node != nullptr) world_node->with_record("socket status", body);
  };
  switch (event.kind) {
    case Kind::AuthConnected:
      // An auth connection starts with a signup; the reply decides what follows in
      // dispatch_account_response(), where AccountCreated leads to request_login() and NameExists
      // to on_name_taken().
      if (world_node != nullptr) world_node->request_signup();
      break;
    case Kind::AuthError:
    case Kind::GameError: {
      const Channel channel = event.channel();
      ERR_PRINT(std::string(channel == Channel::Auth ? "Auth" : "Game") + " connection failed: " + event.text);
      release_senders(channel);
      // Unlike AuthDisconnected, a failed connection leaves zone_token alone and raises no notice.
      edit([&](WorldRecord& world) {
        connected_flag(world, channel) = false;
        world.last_connection_error = event.text;
      });
      break;
    }
    case Kind::AuthDisconnected:
      WARN_PRINT("Auth server disconnected" + disconnection(event));
      release_senders(Channel::Auth);
      // Only the auth side ends here; the zone connection and game_connected are left as they are.
      edit([](WorldRecord& world) {
        world.auth_connected = false;
        world.auth_lost_notice = true;
        world.zone_token.clear();
      });
      break;
    case Kind::GameConnected:
      if (world_node == nullptr) break;
      // The clear comes before the edit, so it cannot undo the flag or the queued JoinZone. The
      // edit then reads zone_token, so clear() has to leave the token in place.
      world_node->clear();
      edit([](WorldRecord& world) {
        world.game_connected = true;
        world.requests.emplace_back(world::world_request::JoinZone{world.zone_token});
      });
      break;
    case Kind::GameDisconnected:
      WARN_PRINT("Game server disconnected" + disconnection(event));
      release_senders(Channel::Game);
      edit([](WorldRecord& world) { world.game_connected = false; });
      if (world_node != nullptr) world_node->clear();
      break;
  }
}

void KestNetworkSocket::act_on_request(world::WorldRequest request) {
  // The first two kinds are only inspected and return early. The request is moved from just once,
  // at the end, where an empty answer from zone_message_for() means there is nothing to send.
  if (auto* connect = std::get_if<world::world_request::ConnectGame>(&request)) {
    connect_game(godot::String(connect->host), connect->port);
    return;
  }
  if (auto* join = std::get_if<world::world_request::JoinZone>(&request)) {
    // The zone login goes out through the bridge node; without that node the request is dropped.
    if (KestGameBridge* bridge = find_game_bridge(*this)) bridge->send(protocol::client_msg::ZoneLogin{join->token});
    return;
  }
  if (auto message = zone_message_for(std::move(request))) send_game_msg(*message);
}

void KestNetworkSocket::send_game_msg(const protocol::ClientMsg& message) {
  // Without a zone connection nothing is encoded or counted.
  if (!core_.connected_ends(Channel::Game)) return;
  protocol::encode(message, encoded_);
  // send_encoded() leaves encoded_ empty, ready for the next message. Its result is ignored here:
  // a message dropped on a full queue shows up through take_refused() in summarise_warnings().
  core_.send_encoded(Channel::Game, encoded_);
}

void KestNetworkSocket::dispatch_account_response(protocol::AccountResponse response) {
  namespace ar = protocol::account_response;
  KestWorld* world_node = world();
  // Logged before the visit below, which moves the reason out, and before the null check, so the
  // failure is reported even without a world.
  if (auto* failed = std::get_if<ar::LoginFailed>(&response)) WARN_PRINT("login failed: " + failed->reason);
  if (world_node == nullptr) return;
  // There is a single reply slot: a reply that arrives before the previous one has been read
  // replaces it.
  const auto reply = [world_node](world::PendingReply value) {
    world_node->with_record("account reply", [&](WorldRecord& world) { world.pending_reply = std::move(value); });
  };
  // The response is passed as an rvalue, so each branch can move strings and lists out of it. The
  // chain has no final else: an alternative not listed is ignored.
  std::visit(
      [&](auto&& r) {
        using R = std::decay_t<decltype(r)>;
        if constexpr (std::is_same_v<R, ar::LoginOk>) {
          world_node->on_login_ok(r.account);
        } else if constexpr (std::is_same_v<R, ar::LoginFailed>) {
          reply(world::pending_reply::LoginFailed{std::move(r.reason)});
        } else if constexpr (std::is_same_v<R, ar::AccountCreated>) {
          world_node->request_login();
        } else if constexpr (std::is_same_v<R, ar::NameExists>) {
          world_node->on_name_taken();
        } else if constexpr (std::is_same_v<R, ar::PasswordChanged>) {
          reply(world::pending_reply::PasswordChanged{});
        } else if constexpr (std::is_same_v<R, ar::PasswordChangeFailed>) {
          reply(world::pending_reply::PasswordChangeFailed{});
        } else if constexpr (std::is_same_v<R, ar::Banned>) {
          reply(world::pending_reply::Banned{std::move(r.duration)});
        } else if constexpr (std::is_same_v<R, ar::ZoneList>) {
          world_node->with_record("zone list", [&](WorldRecord& world) { world.zone_list = std::move(r.zones); });
        } else if constexpr (std::is_same_v<R, ar::ZoneToken>) {
          world_node->on_zone_token(std::move(r.token), r.zone_id);
        } else if constexpr (std::is_same_v<R, ar::ZoneTokenDenied>) {
          reply(world::pending_reply::ZoneTokenDenied{std::move(r.reason)});
        }
      },
      std::move(response));
}

void KestNetworkSocket::dispatch_server_msg(protocol::ServerMsg message) {
  // The qualification is needed: unqualified, the lookup would stop at this member, which takes
  // one argument.
  net::dispatch_server_msg(world(), std::move(message));
}

}  // namespace kest::client::net
