// The HUD's resources of the game project: the four message panel styles.
#pragma once

namespace kest::project {

void register_hud_resources();

}  // namespace kest::project
