// The stand-in auth server: sign-up, login, the zone list and zone tokens,
// answered from the account book as the real server would.
#pragma once

#include <optional>
#include <unordered_map>
#include <vector>

#include "protocol/account_response.h"
#include "protocol/auth_request.h"
#include "testbed/accounts.h"
#include "testbed/frame_server.h"

namespace kest::testbed {

class AuthServer {
 public:
  AuthServer(ServerOptions options, AccountBook& accounts);

  std::expected<void, std::string> start() { return transport_.start(); }
  void stop() { transport_.stop(); }
  std::uint16_t port() const { return transport_.port(); }
  FrameServer& transport() { return transport_; }

  void push(const protocol::AccountResponse& response, std::uint64_t session = 0);
  // The requests received so far that decode, in arrival order.
  std::vector<protocol::AuthRequest> requests() const;

 private:
  void on_frame(std::uint64_t session, const Bytes& payload);
  std::optional<protocol::AccountResponse> answer(const protocol::AuthRequest& request, std::string& logged_in);

  AccountBook& accounts_;
  FrameServer transport_;
  std::unordered_map<std::uint64_t, std::string> logged_in_;  // server thread only
};

}  // namespace kest::testbed
