// CargoScene: the docked screen's Cargo tab, the trade screen of the station
// the player is docked at. One row per trade good with the station's price,
// the quantity the selected hangar slot carries, Buy 1 and Sell 1. Prices are
// asked for on entry, every 5 seconds and on "Refresh Prices"; the content is
// rebuilt when the cargo, the prices shown, the slot, the funds or the
// station change.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "client/ui/ui_controller/cargo_rows.h"
#include "client/ui/ui_controller/ui_scene.h"
#include "engine/gui/control.h"
#include "engine/object/object_handle.h"
#include "engine/variant/packed_arrays.h"

namespace godot {
class Button;
}

namespace kest::client::ui {

inline constexpr float kPriceRefreshPeriod = 5.0f;

// The trade goods dump read in its order: records with other than three
// fields are skipped; a base cost that does not parse is warned about and
// counts as 0.
std::vector<GoodEntry> load_goods(const godot::PackedStringArray& dump);

class CargoScene : public UiScene {
 public:
  struct GoodButton {
    std::string good_id;
    godot::ObjectHandle<godot::Button> button;
  };

  void enter(godot::Node* container, KestWorld* world) override;
  void leave(godot::Node* container) override;
  std::optional<UiPhase> update(float delta, KestWorld* world) override;

  const std::vector<GoodEntry>& goods() const { return goods_; }

 private:
  void act_on_buttons(KestWorld& world, std::int64_t station_id);
  void rebuild(const KestWorld& world);

  godot::ObjectHandle<godot::Control> panel_;
  godot::ObjectHandle<godot::Button> refresh_button_;
  std::vector<GoodEntry> goods_;
  std::string cargo_signature_;
  std::string price_signature_;
  std::vector<GoodButton> buy_buttons_;
  std::vector<GoodButton> sell_buttons_;
  std::int64_t last_slot_ = -1;
  std::int64_t last_funds_ = -1;
  std::int64_t last_station_ = -1;
  float refresh_timer_ = 0.0f;
  bool dirty_ = true;
};

}  // namespace kest::client::ui
