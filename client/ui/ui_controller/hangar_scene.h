// HangarScene: the Ships tab of the docked screen. It shows one of the four
// hangar slots at a time and pages through them, makes a ship the active
// one, sells one, and buys one into an empty slot from a purchase panel of
// three offers per page. Every purchase, sale and activation is a request
// queued in the world; the view redraws when the hangar reply arrives.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "client/ui/ui_controller/ui_scene.h"
#include "client/world/hangar.h"
#include "engine/object/object_handle.h"

namespace godot {
class Button;
class Label;
class PanelContainer;
class VBoxContainer;
}  // namespace godot

namespace kest::client::ui {

class HangarScene : public UiScene {
 public:
  void enter(godot::Node* owner, KestWorld* world) override;
  void leave(godot::Node* owner) override;
  std::optional<UiPhase> update(float delta, KestWorld* world) override;

  // For tests: the view's state.
  std::size_t slot() const { return slot_; }
  std::size_t page() const { return page_; }
  bool purchase_open() const { return purchase_open_; }
  const std::vector<world::ShipOffer>& offers() const { return offers_; }

 private:
  void refresh(KestWorld& world);
  void build_cards(KestWorld& world);
  void open_purchase(KestWorld& world);
  void close_purchase();
  void close_slot_view();
  void show_slot_view();
  void take_reply(KestWorld& world);
  void update_purchase(KestWorld& world);
  void scan_cards(KestWorld& world);
  void update_slot_view(KestWorld& world);

  godot::ObjectHandle<godot::PanelContainer> panel_;
  godot::ObjectHandle<godot::Label> slot_label_, ship_name_label_, ship_stats_label_, funds_label_, active_label_,
      error_label_;
  godot::ObjectHandle<godot::Button> buy_button_, sell_button_, select_button_, prev_button_, next_button_,
      close_button_;
  godot::ObjectHandle<godot::PanelContainer> purchase_panel_;
  godot::ObjectHandle<godot::VBoxContainer> cards_;
  godot::ObjectHandle<godot::Button> purchase_back_, purchase_prev_, purchase_next_;
  std::vector<world::ShipOffer> offers_;
  std::size_t slot_ = 0;
  std::size_t page_ = 0;
  bool purchase_open_ = false;
  bool needs_refresh_ = true;
  // The server error last reported, still waiting in the mailbox: it is put
  // back for other screens, but printed and shown only once.
  std::optional<std::string> reported_error_;
};

}  // namespace kest::client::ui
