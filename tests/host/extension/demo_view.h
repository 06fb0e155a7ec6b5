// The demo's view and menu player autoloads of the host's test extension.
#pragma once

#include "client/entry/class_list.h"

namespace kest::host::testing {

void add_demo_view(client::ClassList& list);
void add_menu_player(client::ClassList& list);

}  // namespace kest::host::testing
