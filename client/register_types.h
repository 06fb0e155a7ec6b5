// The library's one registration list.
#pragma once

#include "client/entry/class_list.h"

namespace kest::client {

// Adds every engine class of the library to `list`, each after its base.
void register_library_classes(ClassList& list);

}  // namespace kest::client
