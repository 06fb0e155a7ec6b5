// The core tick looks up every definition id its records name with lookups
// that must succeed. Records that arrive from outside (a snapshot) and name
// an id the registry does not know are dropped here with a warning, so they
// never reach the tick and make every later frame fail.
#pragma once

#include <cstddef>

#include "core/def/registry.h"
#include "core/state/game_state.h"

namespace kest::client::world {

// Drops the ships and stations that name an unknown definition; the number
// dropped.
std::size_t drop_unknown_definitions(core::GameState& state, const core::DefRegistry& defs, const char* where);

}  // namespace kest::client::world
