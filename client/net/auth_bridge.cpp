/*
 * Turns account requests into messages for the authentication server. The request methods convert
 * their arguments, build one protocol message and pass it to send, which encodes it, checks its
 * size and queues it. No method waits for an answer or reports a failure to its caller. A sender
 * must have been set first, or the request goes nowhere.
 */
#include "client/net/auth_bridge.h"

#include <utility>

#include "client/engine_text.h"
#include "client/net/payload.h"
#include "engine/core/error_macros.h"

namespace kest::client::net {

namespace auth = protocol::auth_request;

void KestAuthBridge::send(const protocol::AuthRequest& request) {
  if (!sender_) return;
  Payload payload = protocol::encode(request);
  // The size is checked before the payload is moved into the queue, so an unframeable message
  // costs only a warning and leaves the channel as it was.
  if (const auto problem = frame_size_problem(payload.size())) {
    WARN_PRINT("auth_bridge: serialize failed: " + *problem);
    return;
  }
  // The payload is moved from and must not be used afterwards. A closed channel leaves sender_ in
  // place, so later requests warn again until set_sender supplies a new one.
  if (sender_->send(std::move(payload)).closed()) WARN_PRINT("auth_bridge: channel closed, message dropped");
}

void KestAuthBridge::login(const godot::String& username, const godot::String& password) {
  send(auth::Login{to_text(username), to_text(password)});
}

void KestAuthBridge::signup(const godot::String& username, const godot::String& password, const godot::String& email) {
  send(auth::Signup{to_text(username), to_text(password), to_text(email)});
}

void KestAuthBridge::change_password(const godot::String& username, const godot::String& old_password,
                                     const godot::String& new_password, const godot::String& email) {
  // The fields are filled by position and are all text, so swapping the old and new password would
  // still compile.
  send(auth::ChangePassword{to_text(username), to_text(old_password), to_text(new_password), to_text(email)});
}

void KestAuthBridge::forgot_password(const godot::String& email) { send(auth::ForgotPassword{to_text(email)}); }

void KestAuthBridge::request_zone_list() { send(auth::RequestZoneList{}); }

void KestAuthBridge::request_leaderboard(const godot::String& category) {
  send(auth::RequestLeaderboard{to_text(category)});
}

void KestAuthBridge::transfer_funds(int64_t target_id, int64_t amount) {
  // Script integers are signed, while the message has an unsigned id. The cast keeps the bits, so
  // an id above the signed range, which a script sees as a negative number, goes out as the
  // original value.
  send(auth::TransferFunds{static_cast<uint64_t>(target_id), amount});
}

void KestAuthBridge::add_bounty(int64_t target_id, int64_t amount) {
  // The amount is carried in 32 bits here, against 64 in transfer_funds, so the largest bounty
  // that keeps its value is 2147483647.
  send(auth::AddBounty{static_cast<uint64_t>(target_id), static_cast<int32_t>(amount)});
}

void KestAuthBridge::request_zone_token(int64_t zone_id) {
  send(auth::RequestZoneToken{static_cast<uint64_t>(zone_id)});
}

void KestAuthBridge::squad_create(const godot::String& squad_name, const godot::String& squad_password) {
  // Name and password are both text and filled by position, so their order must match the
  // message's fields.
  send(auth::SquadCreate{to_text(squad_name), to_text(squad_password)});
}

void KestAuthBridge::squad_join(const godot::String& squad_name, const godot::String& squad_password) {
  send(auth::SquadJoin{to_text(squad_name), to_text(squad_password)});
}

void KestAuthBridge::squad_leave() { send(auth::SquadLeave{}); }

void KestAuthBridge::squad_request_info(const godot::String& squad_name) {
  send(auth::SquadRequestInfo{to_text(squad_name)});
}

// Makes the listed methods callable from scripts; login, signup and send are left to C++ callers.
// The argument names must stay in the order of the C++ parameters, since they are matched by
// position.
void KestAuthBridge::_bind_methods() {
  using godot::ClassDB;
  ClassDB::bind_method(D_METHOD("change_password", "username", "old_password", "new_password", "email"),
                       &KestAuthBridge::change_password);
  ClassDB::bind_method(D_METHOD("forgot_password", "email"), &KestAuthBridge::forgot_password);
  ClassDB::bind_method(D_METHOD("request_zone_list"), &KestAuthBridge::request_zone_list);
  ClassDB::bind_method(D_METHOD("request_leaderboard", "category"), &KestAuthBridge::request_leaderboard);
  ClassDB::bind_method(D_METHOD("transfer_funds", "target_id", "amount"), &KestAuthBridge::transfer_funds);
  ClassDB::bind_method(D_METHOD("add_bounty", "target_id", "amount"), &KestAuthBridge::add_bounty);
  ClassDB::bind_method(D_METHOD("request_zone_token", "zone_id"), &KestAuthBridge::request_zone_token);
  ClassDB::bind_method(D_METHOD("squad_create", "squad_name", "squad_password"), &KestAuthBridge::squad_create);
  ClassDB::bind_method(D_METHOD("squad_join", "squad_name", "squad_password"), &KestAuthBridge::squad_join);
  ClassDB::bind_method(D_METHOD("squad_leave"), &KestAuthBridge::squad_leave);
  ClassDB::bind_method(D_METHOD("squad_request_info", "squad_name"), &KestAuthBridge::squad_request_info);
}

// The class text is XML, which is why apostrophes and quotes are written as entities, with
// square-bracket tags for formatting. The list after it pairs method names with descriptions, so a
// method renamed in _bind_methods must be renamed here too.
ClassDocumentation KestAuthBridge::class_documentation() {
  return {
      "<class name=\"KestAuthBridge\"><brief_description>Thin bridge node for account operations. "
      "Holds a cloned sender from KestNetworkSocket&#39;s auth channel.[br][br]GDScript calls typed "
      "methods here (login, save, squad ops, etc.) instead of manually constructing byte "
      "arrays.</brief_description></class>",
      {{"change_password", "Request a password change (requires the old password)."},
       {"forgot_password", "Request a password reset email."},
       {"request_zone_list", "Request the list of available game zones from the auth server."},
       {"request_leaderboard",
        "Request leaderboard data for the given [code]category[/code] (e.g. "
        "[code]&quot;kills&quot;[/code])."},
       {"transfer_funds", "Transfer [code]amount[/code] funds to another player."},
       {"add_bounty", "Place a bounty of [code]amount[/code] on another player."},
       {"request_zone_token", "Request a zone token for connecting to a zone server."},
       {"squad_create", "Create a new squad with the given name and password."},
       {"squad_join", "Join an existing squad by name and password."},
       {"squad_leave", "Leave the player&#39;s current squad."},
       {"squad_request_info", "Request info about a squad (members, stats)."}}};
}

}  // namespace kest::client::net
