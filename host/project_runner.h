// Runs a project folder: loads its extensions through their entry symbols,
// creates its autoloads under the root in manifest order, starts the tree and
// runs paced frames until the game quits or the run's bound is reached.
#pragma once

#include <expected>
#include <string>

#include "host/host_options.h"

namespace kest::host {

// The exit code of the run (the game's quit code, else 0), or an error text
// naming what kept the project from starting.
std::expected<int, std::string> run_project(const HostOptions& options);

}  // namespace kest::host
