// The one set of game definitions the stand-in servers price, fit and
// populate from.
#pragma once

#include "core/def/registry.h"

namespace kest::testbed {

const core::DefRegistry& definitions();

}  // namespace kest::testbed
