// The one symbol libkest_client.so exports: the engine calls it at load,
// through the name given in the project's extension manifest.
#include "client/entry/library_start.h"
#include "client/register_types.h"

extern "C" __attribute__((visibility("default"))) KestBool kest_library_init(
    KestInterfaceGetProcAddress get_proc_address, KestLibraryToken library, KestInitialization* r_initialization) {
  return kest::client::start_library(get_proc_address, library, r_initialization,
                                     &kest::client::register_library_classes);
}
