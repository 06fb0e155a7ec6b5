/*
 * Reads the module catalogue on entry, then shows it in a panel whose rows are thrown away and
 * rebuilt when something they depend on changes. An update compares the hangar slot, funds and
 * fitting signature with the remembered ones, acts on pressed buttons, and rebuilds if either step
 * set dirty_. picker_ chooses the view: empty for the list of fitted slots, set for the modules
 * that can go into one slot. While building, a view records its buttons with the data their action
 * needs, and act_on_buttons works from those records on later updates.
 */
#include "client/ui/ui_controller/equipment_scene.h"

#include <algorithm>

#include "client/ui/ui_controller/decimal_text.h"
#include "client/ui/ui_controller/money_text.h"
#include "client/ui/ui_controller/pressed_button.h"
#include "client/ui/ui_controller/tab_nodes.h"
#include "client/world/definition_dumps.h"
#include "client/world/kest_world.h"
#include "engine/core/error_macros.h"
#include "engine/core/utility_functions.h"
#include "engine/gui/button.h"
#include "engine/gui/containers.h"
#include "engine/gui/label.h"

namespace kest::client::ui {

namespace {

const godot::Vector2 kPanelSize{600.0f, 510.0f};
const godot::Vector2 kSlotLabelSize{110.0f, 0.0f};
const godot::Vector2 kNameSize{220.0f, 0.0f};
const godot::Vector2 kCostSize{100.0f, 0.0f};
constexpr const char* kEmptySlot = "[ empty ]";

// An empty id has an empty name, and that is what becomes the empty-slot text; an id the catalogue
// lacks is shown as it is.
std::string shown_module(const Catalog& catalog, std::string_view type, const std::string& id) {
  const std::string name = module_display_name(catalog, type, id);
  return name.empty() ? kEmptySlot : name;
}

}  // namespace

// dumps[k] must be the dump of kModuleKinds[k]. A record needs exactly four tab-separated fields
// (id, name, tier, cost) and is otherwise skipped without a warning. A number that does not parse
// is warned about and stays 0 while the entry is kept: tier "300" does not fit 8 bits, so that
// entry is listed with tier 0.
Catalog load_catalog(const std::array<godot::PackedStringArray, 7>& dumps) {
  Catalog catalog;
  for (std::size_t k = 0; k < kModuleKinds.size(); ++k) {
    std::vector<CatalogEntry> entries;
    for (const godot::String& record : dumps[k]) {
      const std::vector<std::string> fields = world::split_tab_fields(record.view());
      if (fields.size() != 4) continue;
      CatalogEntry entry{fields[0], fields[1]};
      if (const auto tier = parse_decimal<std::uint8_t>(fields[2])) {
        entry.tier = *tier;
      } else {
        WARN_PRINT("Equipment: failed to parse tier '" + fields[2] + "': " + tier.error());
      }
      if (const auto cost = parse_decimal<std::int64_t>(fields[3])) {
        entry.cost = *cost;
      } else {
        WARN_PRINT("Equipment: failed to parse cost '" + fields[3] + "': " + cost.error());
      }
      entries.push_back(std::move(entry));
    }
    // Pairs compare by tier first, so (2, 500), (1, 900), (1, 300) become (1, 300), (1, 900), (2,
    // 500). Entries equal in both keep their dump order.
    std::ranges::stable_sort(entries, {}, [](const CatalogEntry& e) { return std::pair(e.tier, e.cost); });
    catalog[kModuleKinds[k].type] = std::move(entries);
  }
  return catalog;
}

Catalog load_catalog(const KestWorld& world) {
  std::array<godot::PackedStringArray, 7> dumps;
  for (std::size_t k = 0; k < kModuleKinds.size(); ++k) dumps[k] = kModuleKinds[k].dump(world);
  return load_catalog(dumps);
}

void EquipmentScene::enter(godot::Node* container, KestWorld* world) {
  godot::print("[UI] Entered equipment sub-scene");
  catalog_ = load_catalog(*world);
  godot::PanelContainer* panel = add_tab_panel(*container, "EquipmentPanel", kPanelSize);
  auto* scroll = memnew(godot::ScrollContainer);
  scroll->set_name("Scroll");
  scroll->set_custom_minimum_size(kPanelSize);
  scroll->set_horizontal_scroll_mode(godot::ScrollContainer::SCROLL_MODE_DISABLED);
  panel->add_child(scroll);
  auto* box = memnew(godot::VBoxContainer);
  // rebuild finds this box by the path "Scroll/VBox", so both names must match it.
  box->set_name("VBox");
  scroll->add_child(box);
  panel_ = panel;
  // The new box has no rows yet, so the first update must rebuild even if slot, funds and
  // signature equal the remembered values.
  dirty_ = true;
}

void EquipmentScene::leave(godot::Node*) {
  // These records refer to buttons inside the panel, so they are dropped before the panel is
  // released.
  slot_buttons_.clear();
  install_buttons_.clear();
  back_button_.reset();
  free_held(panel_);
  godot::print("[UI] Leaving equipment sub-scene");
}

std::optional<UiPhase> EquipmentScene::update(float, KestWorld* world) {
  const std::int64_t slot = world->account_selected_slot();
  const std::int64_t funds = world->account_funds();
  std::string signature = fitting_signature(*world, slot);
  if (slot != last_slot_ || funds != last_funds_ || signature != signature_) {
    last_slot_ = slot;
    last_funds_ = funds;
    signature_ = std::move(signature);
    dirty_ = true;
  }
  // Presses are handled before the rebuild, which clears the button records and would lose a
  // waiting press. An action that sets dirty_ also shows its new view within this same update.
  act_on_buttons(*world, slot);
  if (dirty_) {
    rebuild(*world);
    dirty_ = false;
  }
  return std::nullopt;
}

void EquipmentScene::act_on_buttons(KestWorld& world, std::int64_t hangar_slot) {
  if (const SlotButton* pressed = take_pressed(slot_buttons_)) {
    if (pressed->action == SlotAction::Change) {
      picker_.emplace(pressed->module_type, pressed->module_slot);
    } else {
      world.uninstall_module(hangar_slot, godot::String(pressed->module_type), pressed->module_slot);
      picker_.reset();
    }
    dirty_ = true;
    // Slot buttons belong to the fitting view, Back and Install to the picker view. A rebuild
    // fills just one of the two, so nothing below can apply after a slot button was found.
    return;
  }
  if (take_press(back_button_)) {
    picker_.reset();
    dirty_ = true;
  }
  if (const InstallButton* pressed = take_pressed(install_buttons_)) {
    world.install_module(hangar_slot, godot::String(pressed->module_type), pressed->module_slot,
                         godot::String(pressed->def_id));
    picker_.reset();
    // Brings back the fitting view at once. If the world reports the new module later, the changed
    // signature causes another rebuild.
    dirty_ = true;
  }
}

void EquipmentScene::rebuild(const KestWorld& world) {
  // The records go first because free_children removes the buttons they refer to. The early
  // returns below then leave no stale records for act_on_buttons.
  slot_buttons_.clear();
  install_buttons_.clear();
  back_button_.reset();
  godot::Control* panel = panel_.get_or_null();
  auto* box =
      panel != nullptr ? godot::Object::cast_to<godot::VBoxContainer>(panel->get_node_or_null("Scroll/VBox")) : nullptr;
  if (box == nullptr) return;
  free_children(*box);
  const std::int64_t slot = world.account_selected_slot();
  const std::string ship = world.hangar_ship_name_at(slot).str();
  add_label(*box, "Equipment \u2014 " + ship + "  (Funds: " + money_text(world.account_funds()) + ")");
  // An empty ship name is taken as an empty hangar slot: the heading and this message are shown,
  // and no buttons are recorded.
  if (ship.empty()) {
    add_label(*box, "No ship in the active hangar slot.");
    return;
  }
  if (picker_) {
    build_picker_view(world, *box, slot);
  } else {
    build_fitting_view(world, *box, slot);
  }
}

void EquipmentScene::build_fitting_view(const KestWorld& world, godot::VBoxContainer& box, std::int64_t hangar_slot) {
  add_label(box, "Click Change\u2026 to swap a slot; Remove to sell it.");
  for (const ModuleKind& kind : kModuleKinds) {
    const std::int64_t slots = kind.slot_count(world, hangar_slot);
    for (std::int64_t i = 0; i < slots; ++i) {
      const std::string module = kind.module_at(world, hangar_slot, i);
      godot::HBoxContainer* row = add_row(box);
      add_label(*row, slot_label(kind, i) + ": ", kSlotLabelSize);
      add_label(*row, shown_module(catalog_, kind.type, module), kNameSize);
      // The record keeps the zero-based index that the world calls expect, while the label counts
      // from one. Remove is offered just for a slot that has a module in it.
      slot_buttons_.push_back({SlotAction::Change, i, kind.type, add_button(*row, "Change\u2026")});
      if (!module.empty()) slot_buttons_.push_back({SlotAction::Remove, i, kind.type, add_button(*row, "Remove")});
    }
  }
}

void EquipmentScene::build_picker_view(const KestWorld& world, godot::VBoxContainer& box, std::int64_t hangar_slot) {
  const auto& [type, module_slot] = *picker_;
  const ModuleKind* kind = find_module_kind(type);
  if (kind == nullptr) return;
  const std::string current = kind->module_at(world, hangar_slot, module_slot);
  add_label(box, slot_label(*kind, module_slot) + ": currently " + shown_module(catalog_, type, current));
  // Added before the catalogue lookup, so there is a way back to the fitting view even when the
  // type has no list.
  back_button_ = add_button(box, "< Back");
  const auto entries = catalog_.find(type);
  if (entries == catalog_.end()) return;
  // Cap and funds are read at build time. A change in funds marks the tab dirty in update, and the
  // rebuild then refreshes which buttons are enabled.
  for (const PickerRow& entry :
       picker_rows(entries->second, current, kind->tier_cap(world, hangar_slot), world.account_funds())) {
    godot::HBoxContainer* row = add_row(box);
    add_label(*row, entry.name_text, kNameSize);
    add_label(*row, entry.cost_text, kCostSize);
    godot::Button* button = add_button(*row, entry.button_text);
    button->set_disabled(entry.disabled);
    install_buttons_.push_back({entry.def_id, type, button, module_slot});
  }
}

}  // namespace kest::client::ui
