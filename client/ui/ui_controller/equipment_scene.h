// EquipmentScene: the docked screen's Equipment tab. It shows the fitting of
// the ship in the selected hangar slot, kind by kind and slot by slot, with
// "Change…" (a picker of the kind's catalogue) and "Remove" per slot. It
// waits for nothing: Install and Remove queue requests in the world, and the
// tab rebuilds when the slot's fitting, the selected slot or the funds change.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/ui/ui_controller/equipment_kinds.h"
#include "client/ui/ui_controller/ui_scene.h"
#include "engine/gui/control.h"
#include "engine/object/object_handle.h"

namespace godot {
class Button;
class VBoxContainer;
}  // namespace godot

namespace kest::client::ui {

// Each kind's dump (in the kinds' order) read into the catalogue: records
// with other than four fields are skipped; a tier or cost that does not
// parse is warned about and counts as 0.
Catalog load_catalog(const std::array<godot::PackedStringArray, 7>& dumps);
Catalog load_catalog(const KestWorld& world);

class EquipmentScene : public UiScene {
 public:
  enum class SlotAction { Change, Remove };
  struct SlotButton {
    SlotAction action;
    std::int64_t module_slot;
    std::string module_type;
    godot::ObjectHandle<godot::Button> button;
  };
  struct InstallButton {
    std::string def_id;
    std::string module_type;
    godot::ObjectHandle<godot::Button> button;
    std::int64_t module_slot;
  };

  void enter(godot::Node* container, KestWorld* world) override;
  void leave(godot::Node* container) override;
  std::optional<UiPhase> update(float delta, KestWorld* world) override;

  const Catalog& catalog() const { return catalog_; }

 private:
  void act_on_buttons(KestWorld& world, std::int64_t hangar_slot);
  void rebuild(const KestWorld& world);
  void build_fitting_view(const KestWorld& world, godot::VBoxContainer& box, std::int64_t hangar_slot);
  void build_picker_view(const KestWorld& world, godot::VBoxContainer& box, std::int64_t hangar_slot);

  godot::ObjectHandle<godot::Control> panel_;
  godot::ObjectHandle<godot::Button> back_button_;
  std::string signature_;
  std::vector<SlotButton> slot_buttons_;
  std::vector<InstallButton> install_buttons_;
  Catalog catalog_;
  // The slot whose "Change…" was pressed: (module type, module slot).
  std::optional<std::pair<std::string, std::int64_t>> picker_;
  std::int64_t last_slot_ = -1;
  std::int64_t last_funds_ = -1;
  bool dirty_ = true;
};

}  // namespace kest::client::ui
