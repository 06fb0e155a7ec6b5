// Both stand-in servers over one account book: what a test or the demo
// starts. The zone list names the zone server's address.
#pragma once

#include <memory>

#include "testbed/accounts.h"
#include "testbed/auth_server.h"
#include "testbed/zone_server.h"

namespace kest::testbed {

struct TestbedOptions {
  ServerOptions auth;
  ServerOptions zone;
};

class Testbed {
 public:
  explicit Testbed(TestbedOptions options = {});
  ~Testbed();

  std::expected<void, std::string> start();
  void stop();

  AccountBook& accounts() { return accounts_; }
  AuthServer& auth() { return auth_; }
  ZoneServer& zone() { return zone_; }

 private:
  AccountBook accounts_;
  AuthServer auth_;
  ZoneServer zone_;
};

}  // namespace kest::testbed
