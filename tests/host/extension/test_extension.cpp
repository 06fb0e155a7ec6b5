// The extension library of the host's test projects: the library's own
// start-up, plus a test autoload that quits the game with code 7 at its
// third frame, one whose bound method reaches a failing lookup of the game
// core, and an entry for a library that needs a far newer engine.
#include "client/entry/library_start.h"
#include "client/entry/register_class.h"
#include "core/def/registry.h"
#include "engine/core/utility_functions.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_tree.h"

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

class KestTestCoreFault : public godot::Node {
  GDCLASS(KestTestCoreFault, godot::Node)

 public:
  void _process(double) override {
    call("look_up_ship", "no_such_ship");
    godot::print("[core_fault] the frame goes on after the failed call");
  }

  void look_up_ship(const godot::String& id) {
    static const core::DefRegistry definitions;
    godot::print("[core_fault] ", definitions.get_ship(id.str()).name.c_str());
  }

 protected:
  static void _bind_methods() {
    godot::ClassDB::bind_method(D_METHOD("look_up_ship", "id"), &KestTestCoreFault::look_up_ship);
  }
};

KEST_REGISTER_CLASS(KestTestCoreFault, godot::Node, "");

}  // namespace kest::host::testing

extern "C" __attribute__((visibility("default"))) KestBool kest_test_init(KestInterfaceGetProcAddress get_proc_address,
                                                                          KestLibraryToken library,
                                                                          KestInitialization* r_initialization) {
  return kest::client::start_library(get_proc_address, library, r_initialization);
}

extern "C" __attribute__((visibility("default"))) KestBool kest_test_future_init(
    KestInterfaceGetProcAddress get_proc_address, KestLibraryToken library, KestInitialization* r_initialization) {
  return kest::client::start_library(get_proc_address, library, r_initialization, {99, 0, 0});
}
