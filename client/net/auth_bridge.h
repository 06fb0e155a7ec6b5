// KestAuthBridge: the engine node (autoload "AuthBridge") through which the
// client sends its requests to the authentication server. It holds a clone
// of the auth channel's outbound sender, given by the socket on every
// connect_auth; the replies arrive through the socket's pump.
#pragma once

#include <optional>

#include "client/entry/class_documentation.h"
#include "client/net/outbound_channel.h"
#include "client/world/bridge_seams.h"
#include "engine/scene/node.h"
#include "engine/variant/string.h"
#include "protocol/auth_request.h"

namespace kest::client::net {

class KestAuthBridge : public godot::Node, public world::AuthRequestSender {
  GDCLASS(KestAuthBridge, godot::Node)

 public:
  // Registered at the Editor level.
  static ClassDocumentation class_documentation();
  KestAuthBridge() = default;

  // Encodes and queues one request. Without a sender it is dropped silently;
  // every other failure is a warning, never the caller's concern.
  void send(const protocol::AuthRequest& request) override;
  void login(const godot::String& username, const godot::String& password);
  void signup(const godot::String& username, const godot::String& password, const godot::String& email);

  // The sender of the latest auth channel.
  void set_sender(std::optional<OutboundSender> sender) { sender_ = std::move(sender); }
  bool has_sender() const { return sender_.has_value(); }

  // Bound methods.
  void change_password(const godot::String& username, const godot::String& old_password,
                       const godot::String& new_password, const godot::String& email);
  void forgot_password(const godot::String& email);
  void request_zone_list();
  void request_leaderboard(const godot::String& category);
  void transfer_funds(int64_t target_id, int64_t amount);
  void add_bounty(int64_t target_id, int64_t amount);
  void request_zone_token(int64_t zone_id);
  void squad_create(const godot::String& squad_name, const godot::String& squad_password);
  void squad_join(const godot::String& squad_name, const godot::String& squad_password);
  void squad_leave();
  void squad_request_info(const godot::String& squad_name);

 protected:
  static void _bind_methods();

 private:
  std::optional<OutboundSender> sender_;
};

}  // namespace kest::client::net
