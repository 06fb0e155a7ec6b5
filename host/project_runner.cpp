/*
 * Takes a project from its manifest to an exit code. The order of steps matters: scenes are
 * registered, extensions loaded, autoloads created, and then the tree starts and frames run. Each
 * step before the start can end the run with an error text. Once frames run, the result is a
 * number, either the game's quit code or 0 at a bound. Teardown goes the other way, with the tree
 * destroyed before the extensions.
 */
#include "host/project_runner.h"

#include <memory>
#include <vector>

#include "engine/core/utility_functions.h"
#include "engine/extension/shared_library.h"
#include "engine/scene/scene_tree.h"
#include "host/excerpt.h"
#include "host/frame_pacer.h"
#include "host/project_manifest.h"
#include "project/scenes/project_scenes.h"

namespace kest::host {
namespace {

using godot::extension::LoadedExtension;

// Loaded extensions, deinitialized and closed in reverse load order.
class Extensions {
 public:
  Extensions() = default;
  Extensions(const Extensions&) = delete;
  Extensions& operator=(const Extensions&) = delete;
  // Pops from the back because a vector does not promise the order in which its own destructor
  // destroys the elements.
  ~Extensions() {
    while (!loaded_.empty()) loaded_.pop_back();
  }

  std::expected<void, std::string> load(const ExtensionManifest& manifest) {
    auto loaded = LoadedExtension::load(manifest.library.string(), manifest.entry_symbol);
    if (!loaded) return std::unexpected(manifest.file.string() + ": " + loaded.error());
    loaded_.push_back(std::move(*loaded));
    return {};
  }

 private:
  std::vector<LoadedExtension> loaded_;
};

// Runs frames until quit or a bound; answers the exit code.
int run_frames(godot::SceneTree& tree, const HostOptions& options) {
  // Absorbs rounding in the sum: ten deltas of 0.1 add up to slightly less than 1, so without it a
  // bound of 1 second would run an eleventh frame.
  constexpr double seconds_tolerance = 1e-9;
  // Without a fixed delta the physics step sets the pace, while the tree still receives the
  // measured time of each frame.
  FramePacer pacer(options.fixed_delta.value_or(godot::SceneTree::PHYSICS_STEP));
  uint64_t frames = 0;
  double elapsed = 0;
  while (true) {
    const double real_delta = pacer.wait_for_next_frame();
    const double delta = options.fixed_delta.value_or(real_delta);
    const bool quit = tree.process_frame(delta);
    ++frames;
    elapsed += delta;
    const auto after = [&] { return " after " + std::to_string(frames) + " frames"; };
    // Tested before the bounds, so the game's own code wins when it quits on the last permitted
    // frame.
    if (quit) {
      godot::print(
          godot::String("[host] the game quit with exit code " + std::to_string(tree.get_exit_code()) + after()));
      return tree.get_exit_code();
    }
    // Whichever bound is met first ends the run; with neither set, only the game can end it. The
    // test follows the frame, so at least one frame runs.
    if ((options.frames && frames >= *options.frames) ||
        (options.seconds && elapsed + seconds_tolerance >= *options.seconds)) {
      godot::print(godot::String("[host] the run's bound is reached" + after()));
      return 0;
    }
  }
}

}  // namespace

std::expected<int, std::string> run_project(const HostOptions& options) {
  auto manifest = read_project_manifest(options.project);
  if (!manifest) return std::unexpected(manifest.error());
  // Refused before any scene is registered or library loaded.
  if (manifest->main_scene) {
    return std::unexpected("[application] run/main_scene \"" + excerpt(*manifest->main_scene) +
                           "\": this host cannot load scenes by path yet");
  }

  // The project's scenes and files: built in code, found by their res:// paths.
  project::register_project_scenes();
  // Declared first so the extensions outlive every object of their classes.
  Extensions extensions;
  auto tree = std::make_unique<godot::SceneTree>();
  for (const ExtensionManifest& extension : manifest->extensions) {
    if (auto loaded = extensions.load(extension); !loaded) return std::unexpected(loaded.error());
    godot::print(godot::String("[host] loaded extension " + extension.library.string()));
  }
  for (const Autoload& autoload : manifest->autoloads) {
    // Must follow the loading loop, since an autoload's class may be one that an extension
    // registers.
    if (tree->add_autoload(godot::StringName(autoload.name), godot::StringName(autoload.class_name)) == nullptr) {
      return std::unexpected("autoload \"" + excerpt(autoload.name) + "\": no node class \"" +
                             excerpt(autoload.class_name) + "\" is registered" +
                             (manifest->extensions.empty()
                                  ? " (the project folder has no .gdextension file: no extension was loaded)"
                                  : ""));
    }
  }
  godot::print(godot::String("[host] running " + options.project.string()));
  tree->start();
  const int exit_code = run_frames(*tree, options);
  tree.reset();
  return exit_code;
}

}  // namespace kest::host
