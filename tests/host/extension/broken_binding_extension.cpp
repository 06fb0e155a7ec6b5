// An extension library with a binding mistake: its class names one parameter
// of a method that takes two, so the library must be refused at load.
#include "client/entry/library_start.h"
#include "engine/scene/node.h"

namespace kest::host::testing {

class KestMisbound : public godot::Node {
  GDCLASS(KestMisbound, godot::Node)

 public:
  void fire(int64_t, double) {}

 protected:
  static void _bind_methods() { godot::ClassDB::bind_method(D_METHOD("fire", "target"), &KestMisbound::fire); }
};

void broken_classes(client::ClassList& list) { list.add<KestMisbound>(); }

}  // namespace kest::host::testing

extern "C" __attribute__((visibility("default"))) KestBool kest_test_init(KestInterfaceGetProcAddress get_proc_address,
                                                                          KestLibraryToken library,
                                                                          KestInitialization* r_initialization) {
  return kest::client::start_library(get_proc_address, library, r_initialization, &kest::host::testing::broken_classes);
}
