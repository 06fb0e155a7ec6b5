// The demo's view autoload of the host's test extension.
#pragma once

#include "client/entry/class_list.h"

namespace kest::host::testing {

void add_demo_view(client::ClassList& list);

}  // namespace kest::host::testing
