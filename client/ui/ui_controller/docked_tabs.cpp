// The docked screen's four tabs, each made anew in its initial state on every
// switch to it, and the docked screen the UI controller builds.
#include "client/ui/ui_controller/cargo_scene.h"
#include "client/ui/ui_controller/docked_scene.h"
#include "client/ui/ui_controller/equipment_scene.h"
#include "client/ui/ui_controller/hangar_scene.h"
#include "client/ui/ui_controller/screen_factory.h"
#include "client/ui/ui_controller/team_scene.h"

namespace kest::client::ui {

std::unique_ptr<UiScene> make_docked_tab(DockedTab tab) {
  switch (tab) {
    case DockedTab::Ships: return std::make_unique<HangarScene>();
    case DockedTab::Equipment: return std::make_unique<EquipmentScene>();
    case DockedTab::Cargo: return std::make_unique<CargoScene>();
    case DockedTab::Team: break;
  }
  return std::make_unique<TeamScene>();
}

std::unique_ptr<UiScene> make_docked_scene() { return std::make_unique<DockedScene>(); }

}  // namespace kest::client::ui
