// kest-host: the headless engine. Runs a project folder until the game quits,
// and exits with the game's exit code (2 when the project cannot start).
#include <iostream>
#include <string_view>
#include <vector>

#include "host/host_options.h"
#include "host/project_runner.h"

namespace {
constexpr int start_failure_exit_code = 2;
}

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  const auto options = kest::host::parse_host_options(arguments);
  if (!options) {
    std::cerr << "kest-host: " << options.error() << "\n" << kest::host::host_usage;
    return start_failure_exit_code;
  }
  if (options->help) {
    std::cout << kest::host::host_usage;
    return 0;
  }
  const auto exit_code = kest::host::run_project(*options);
  if (!exit_code) {
    std::cerr << "kest-host: " << exit_code.error() << "\n";
    return start_failure_exit_code;
  }
  return *exit_code;
}
