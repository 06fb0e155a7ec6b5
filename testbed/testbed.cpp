/*
 * Runs the auth and zone servers over one account book, starting the zone first because its port
 * must be in the zone list before auth starts.
 */
#include "testbed/testbed.h"

namespace kest::testbed {

Testbed::Testbed(TestbedOptions options)
    : auth_(std::move(options.auth), accounts_), zone_(std::move(options.zone), accounts_) {}

Testbed::~Testbed() { stop(); }

std::expected<void, std::string> Testbed::start() {
  if (auto started = zone_.start(); !started) return started;
  auto zones = accounts_.zones();
  for (auto& zone : zones) zone.port = zone_.port();
  accounts_.set_zones(std::move(zones));
  return auth_.start();
}

void Testbed::stop() {
  auth_.stop();
  zone_.stop();
}

}  // namespace kest::testbed
