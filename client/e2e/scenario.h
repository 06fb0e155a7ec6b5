// The interface between the scenario harness and every scenario: the context
// one step sees, the outcome it answers, and the scenario itself.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace kest::client {
class KestWorld;
namespace net {
class KestAuthBridge;
class KestGameBridge;
class KestNetworkSocket;
}  // namespace net
}  // namespace kest::client

namespace kest::client::e2e {

// What one `step` call sees; built afresh for every call. The nodes are the
// client's autoloads; the harness holds no borrow of them during the call.
struct ScenarioContext {
  std::string_view role;
  std::string_view actor_username;
  KestWorld& world;
  net::KestGameBridge& game_bridge;
  net::KestAuthBridge& auth_bridge;
  net::KestNetworkSocket& network_socket;
  int64_t zone_id = 0;
  float elapsed = 0.0f;  // seconds, this call's dt included
  float dt = 0.0f;
};

namespace outcome {
struct Pending {
  bool operator==(const Pending&) const = default;
};
struct Pass {
  bool operator==(const Pass&) const = default;
};
struct Fail {
  std::string text;
  bool operator==(const Fail&) const = default;
};
}  // namespace outcome

using StepOutcome = std::variant<outcome::Pending, outcome::Pass, outcome::Fail>;

inline StepOutcome pending() { return outcome::Pending{}; }
inline StepOutcome pass() { return outcome::Pass{}; }
inline StepOutcome fail(std::string text) { return outcome::Fail{std::move(text)}; }

class Scenario {
 public:
  virtual ~Scenario() = default;
  // Called at most once per frame; the object keeps its own state between calls.
  virtual StepOutcome step(const ScenarioContext& ctx) = 0;
};

}  // namespace kest::client::e2e
