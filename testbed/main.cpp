// kest-testbed: the stand-in auth and zone servers on loopback.
//
//   kest-testbed [--auth-port N] [--zone-port N] [--tls-cert FILE --tls-key FILE]
//                [--account NAME:PASSWORD:docked|flying|flying-empty[:FUNDS]]... [--script FILE] [--run-seconds N]
//                [--latency-ms N] [--split-writes on|off]
//                [--zone populated|empty]
//
// Port 0 (the default) is a free port of the system's choice; the line
// "[testbed] auth on 127.0.0.1:A, zone on 127.0.0.1:Z" says which, once both
// servers listen. The zone is populated by default (a station and four AI
// ships that fly and fight, see populated_zone.h); "empty" sends an empty world.
//
// The script holds one push per line, "<delay ms> <what> <text>", with <what>
// one of chat, server_text or fault (a fault name: zero_length, oversized,
// undecodable, close_mid_frame, close). Delays count from the first zone join.
#include <cxxabi.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <typeinfo>

#include "testbed/populated_zone.h"
#include "testbed/testbed.h"

namespace {

using namespace kest::testbed;

volatile std::sig_atomic_t stop_requested = 0;

std::optional<std::string> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::optional<Fault> fault_named(const std::string& name) {
  if (name == "zero_length") return Fault::ZeroLengthFrame;
  if (name == "oversized") return Fault::OversizedFrame;
  if (name == "undecodable") return Fault::UndecodablePayload;
  if (name == "close_mid_frame") return Fault::CloseMidFrame;
  if (name == "close") return Fault::Close;
  return std::nullopt;
}

struct Push {
  long delay_ms = 0;
  std::string what;
  std::string text;
};

std::optional<std::vector<Push>> read_script(const std::string& path) {
  const auto text = read_file(path);
  if (!text) return std::nullopt;
  std::vector<Push> pushes;
  std::istringstream lines(*text);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    Push push;
    fields >> push.delay_ms >> push.what;
    std::getline(fields >> std::ws, push.text);
    if (!fields.eof() && fields.fail()) return std::nullopt;
    pushes.push_back(push);
  }
  return pushes;
}

// Until the zone's first frame (a player's join) or the stop.
void wait_for_first_join(Testbed& testbed) {
  const auto& log = testbed.zone().transport().log();
  while (!stop_requested &&
         !log.wait_until([](const auto& frames) { return !frames.empty(); }, std::chrono::milliseconds(200))) {
  }
}

void run_pushes(Testbed& testbed, const std::vector<Push>& pushes) {
  namespace sm = kest::protocol::server_msg;
  wait_for_first_join(testbed);
  const auto start = Clock::now();
  for (const Push& push : pushes) {
    std::this_thread::sleep_until(start + std::chrono::milliseconds(push.delay_ms));
    if (stop_requested) return;
    if (push.what == "chat") {
      testbed.zone().push(sm::Chat{0, kest::protocol::ChatChannel{}, push.text});
    } else if (push.what == "server_text") {
      testbed.zone().push(sm::ServerText{push.text});
    } else if (auto fault = fault_named(push.text); push.what == "fault" && fault) {
      testbed.zone().transport().inject(*fault);
    } else {
      std::cerr << "[testbed] unknown push: " << push.what << " " << push.text << "\n";
    }
  }
}

// Once the first player has joined, the populated zone's beats to every
// player until the stop.
void run_beats(Testbed& testbed) {
  wait_for_first_join(testbed);
  const auto start = Clock::now();
  for (std::uint64_t beat = 0; !stop_requested; ++beat) {
    std::this_thread::sleep_until(start + beat * zone_beat_interval);
    const auto server_time =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
    for (const auto& message :
         populated_zone_beat(testbed.zone().contents(), beat, static_cast<std::uint64_t>(server_time.count()))) {
      testbed.zone().push(message);
    }
  }
}

// "ClockRequest" for kest::protocol::client_msg::ClockRequest.
std::string message_name(const kest::protocol::ClientMsg& message) {
  return std::visit(
      [](const auto& m) {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(m).name(), nullptr, nullptr, &status),
                                                    std::free);
        const std::string full = status == 0 ? name.get() : typeid(m).name();
        return full.substr(full.rfind(':') + 1);
      },
      message);
}

// One line of what the zone received from the clients: each message kind
// with its count, in order of first arrival.
std::string received_summary(const ZoneServer& zone) {
  std::vector<std::string> order;
  std::map<std::string, int> counts;
  for (const auto& message : zone.messages()) {
    const std::string name = message_name(message);
    if (counts[name]++ == 0) order.push_back(name);
  }
  std::string line;
  for (const auto& name : order) line += (line.empty() ? "" : ", ") + name + " x" + std::to_string(counts[name]);
  return line.empty() ? "nothing" : line;
}

struct StartProfile {
  Arrival arrival;
  bool empty_hangar;
};

std::optional<StartProfile> start_profile(const std::string& name) {
  if (name == "docked") return StartProfile{Arrival::Docked, false};
  if (name == "flying") return StartProfile{Arrival::Flying, false};
  if (name == "flying-empty") return StartProfile{Arrival::Flying, true};
  return std::nullopt;
}

int usage() {
  std::cerr << "usage: kest-testbed [--auth-port N] [--zone-port N] [--tls-cert FILE --tls-key FILE]\n"
               "                    [--account NAME:PASSWORD:docked|flying|flying-empty[:FUNDS]]... [--script FILE] "
               "[--run-seconds N]\n"
               "                    [--zone populated|empty] [--latency-ms N] [--split-writes on|off]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  TestbedOptions options;
  std::string cert_file, key_file, script_file;
  std::vector<AccountProfile> accounts;
  long run_seconds = 0;
  bool populated = true;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    if (i + 1 >= argc) return usage();
    const std::string value = argv[++i];
    try {
      if (flag == "--auth-port") {
        options.auth.port = static_cast<std::uint16_t>(std::stoul(value));
      } else if (flag == "--zone-port") {
        options.zone.port = static_cast<std::uint16_t>(std::stoul(value));
      } else if (flag == "--tls-cert") {
        cert_file = value;
      } else if (flag == "--tls-key") {
        key_file = value;
      } else if (flag == "--script") {
        script_file = value;
      } else if (flag == "--latency-ms") {
        options.auth.shaping.latency = options.zone.shaping.latency = std::chrono::milliseconds(std::stol(value));
      } else if (flag == "--split-writes" && (value == "on" || value == "off")) {
        options.auth.shaping.split = options.zone.shaping.split = value == "on";
      } else if (flag == "--run-seconds") {
        run_seconds = std::stol(value);
      } else if (flag == "--zone" && (value == "populated" || value == "empty")) {
        populated = value == "populated";
      } else if (flag == "--account") {
        const auto first = value.find(':');
        const auto second = value.find(':', first + 1);
        if (first == std::string::npos || second == std::string::npos) return usage();
        AccountProfile profile{.username = value.substr(0, first),
                               .password = value.substr(first + 1, second - first - 1)};
        // An optional fourth field gives the funds.
        const auto third = value.find(':', second + 1);
        auto start = start_profile(value.substr(second + 1, third - second - 1));
        if (!start) return usage();
        if (third != std::string::npos) profile.funds = std::stoll(value.substr(third + 1));
        profile.arrival = start->arrival;
        profile.empty_hangar = start->empty_hangar;
        accounts.push_back(profile);
      } else {
        return usage();
      }
    } catch (const std::exception&) {
      return usage();
    }
  }
  if (cert_file.empty() != key_file.empty()) return usage();
  if (!cert_file.empty()) {
    const auto cert = read_file(cert_file);
    const auto key = read_file(key_file);
    if (!cert || !key) {
      std::cerr << "[testbed] cannot read the TLS certificate or key\n";
      return 1;
    }
    options.auth.tls_certificate = *cert;
    options.auth.tls_private_key = *key;
  }
  std::vector<Push> pushes;
  if (!script_file.empty()) {
    auto script = read_script(script_file);
    if (!script) {
      std::cerr << "[testbed] cannot read the script " << script_file << "\n";
      return 1;
    }
    pushes = std::move(*script);
  }

  Testbed testbed(std::move(options));
  for (const auto& account : accounts) testbed.accounts().add(account);
  if (populated) testbed.zone().set_contents(populated_zone_contents());
  if (auto started = testbed.start(); !started) {
    std::cerr << "[testbed] " << started.error() << "\n";
    return 1;
  }
  std::cout << "[testbed] auth on 127.0.0.1:" << testbed.auth().port()
            << (testbed.auth().transport().uses_tls() ? " (TLS)" : "")
            << ", zone on 127.0.0.1:" << testbed.zone().port() << std::endl;

  std::signal(SIGINT, [](int) { stop_requested = 1; });
  std::signal(SIGTERM, [](int) { stop_requested = 1; });
  std::thread pusher([&] { run_pushes(testbed, pushes); });
  std::thread beats([&] {
    if (populated) run_beats(testbed);
  });
  const auto deadline = Clock::now() + std::chrono::seconds(run_seconds);
  while (!stop_requested && (run_seconds == 0 || Clock::now() < deadline)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  stop_requested = 1;
  pusher.join();
  beats.join();
  testbed.stop();
  std::cout << "[testbed] the zone received: " << received_summary(testbed.zone()) << std::endl;
  std::cout << "[testbed] stopped: " << testbed.auth().transport().log().frames().size() << " auth frames, "
            << testbed.zone().transport().log().frames().size() << " zone frames" << std::endl;
  return 0;
}
