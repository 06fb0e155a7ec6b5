#include "project/scenes/project_scenes.h"

#include "project/scenes/entity_scenes.h"

namespace kest::project {

void register_project_scenes() { register_entity_scenes(); }

}  // namespace kest::project
