// The extension library of the host's test projects: the library's own
// start-up, plus a test autoload that quits the game with code 7 at its
// third frame, and an entry for a library that needs a far newer engine.
#include "client/entry/library_start.h"
#include "client/entry/register_class.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_tree.h"
#include "engine/core/utility_functions.h"

namespace kest::host::testing {

class KestTestQuitter : public godot::Node {
  GDCLASS(KestTestQuitter, godot::Node)

 public:
  static constexpr int quit_frame = 3;
  static constexpr int exit_code = 7;

  void _ready() override { godot::print("[quitter] ", get_name(), " ready"); }

  void _process(double delta) override {
    ++frames_;
    godot::print("[quitter] ", get_name(), " frame ", frames_, " delta ", delta);
    if (frames_ == quit_frame) get_tree()->quit(exit_code);
  }

 protected:
  static void _bind_methods() {}

 private:
  int64_t frames_ = 0;
};

KEST_REGISTER_CLASS(KestTestQuitter, godot::Node, "");

}  // namespace kest::host::testing

extern "C" __attribute__((visibility("default"))) KestBool kest_test_init(
    KestInterfaceGetProcAddress get_proc_address, KestLibraryToken library, KestInitialization* r_initialization) {
  return kest::client::start_library(get_proc_address, library, r_initialization);
}

extern "C" __attribute__((visibility("default"))) KestBool kest_test_future_init(
    KestInterfaceGetProcAddress get_proc_address, KestLibraryToken library, KestInitialization* r_initialization) {
  return kest::client::start_library(get_proc_address, library, r_initialization, {99, 0, 0});
}
