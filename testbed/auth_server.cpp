/*
 * Answers sign-up, login, zone and password requests from the account book over a frame server.
 * Each received frame is decoded, answered, and the encoded response goes back to the session it
 * came from. A successful login is remembered per session, and a zone token is issued only to such
 * a session. The request list is not stored here: it is decoded anew from the transport's log at
 * each call.
 */
#include "testbed/auth_server.h"

#include <chrono>

namespace kest::testbed {

namespace ar = protocol::account_response;
namespace rq = protocol::auth_request;

AuthServer::AuthServer(ServerOptions options, AccountBook& accounts)
    : accounts_(accounts), transport_(std::move(options), [this](std::uint64_t session, const Bytes& payload) {
        on_frame(session, payload);
      }) {}

void AuthServer::push(const protocol::AccountResponse& response, std::uint64_t session) {
  transport_.send(session, protocol::encode(response));
}

std::vector<protocol::AuthRequest> AuthServer::requests() const {
  return decoded_received(transport_.log(),
                          [](const Bytes& payload) { return protocol::decode_auth_request(payload); });
}

void AuthServer::on_frame(std::uint64_t session, const Bytes& payload) {
  auto request = protocol::decode_auth_request(payload);
  if (!request) return;  // recorded as received; a real server would drop it too
  // The first request of a session creates an empty name, which stands for "not logged in"; answer
  // fills it through the reference.
  if (auto response = answer(*request, logged_in_[session])) transport_.send(session, protocol::encode(*response));
}

std::optional<protocol::AccountResponse> AuthServer::answer(const protocol::AuthRequest& request,
                                                            std::string& logged_in) {
  if (const auto* signup = std::get_if<rq::Signup>(&request)) {
    const bool created = accounts_.add({.username = signup->username, .password = signup->password});
    if (!created) return ar::NameExists{};
    return ar::AccountCreated{};
  }
  if (const auto* login = std::get_if<rq::Login>(&request)) {
    const auto account = accounts_.login(login->username, login->password);
    if (!account) return ar::LoginFailed{"invalid user name or password"};
    // Set only on success, so a failed attempt leaves an earlier login of the session in place.
    logged_in = login->username;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return ar::LoginOk{account->player_id, account->record,
                       static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::seconds>(now).count())};
  }
  if (std::holds_alternative<rq::RequestZoneList>(request)) return ar::ZoneList{accounts_.zones()};
  if (const auto* token = std::get_if<rq::RequestZoneToken>(&request)) {
    if (logged_in.empty()) return ar::ZoneTokenDenied{"not logged in"};
    // The loop runs over a copy of the list, so the book's mutex is free again when issue_token
    // locks it.
    for (const auto& zone : accounts_.zones()) {
      if (zone.zone_id == token->zone_id)
        return ar::ZoneToken{accounts_.issue_token(logged_in, zone.zone_id), zone.zone_id};
    }
    return ar::ZoneTokenDenied{"unknown zone"};
  }
  if (std::holds_alternative<rq::ChangePassword>(request)) return ar::PasswordChangeFailed{};
  return std::nullopt;  // the rest is not served here
}

}  // namespace kest::testbed
