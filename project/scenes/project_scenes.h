// Every scene and file of the game project, registered with the engine
// before the game runs (the host and the tests call it).
#pragma once

namespace kest::project {

void register_project_scenes();

}  // namespace kest::project
