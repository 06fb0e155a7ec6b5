// KestShipSelector: a panel that steps through the four valid ship types
// with a previous and a next button, shows the preview of the chosen type
// and answers its code to scripts.
#pragma once

#include <array>
#include <cstdint>

#include "engine/gui/containers.h"

namespace kest::client::ui {

struct ShipChoice {
  int32_t code;
  const char* preview;  // the preview node's unique path
};

// The four codes in cycling order.
inline constexpr std::array<ShipChoice, 4> VALID_SHIPS = {{
    {3, "%HumanHornet"},
    {15, "%AlkariDeathWing"},
    {14, "%AlkariChaser"},
    {7, "%TuskanAvenger"},
}};

class KestShipSelector : public godot::PanelContainer {
  GDCLASS(KestShipSelector, godot::PanelContainer)

 public:
  void _ready() override;

  int32_t get_ship() const { return current_ship_; }
  void _prev_ship();
  void _next_ship();
  void update_display();

 protected:
  static void _bind_methods();

 private:
  void step(std::size_t by, const char* direction);

  int32_t current_ship_ = VALID_SHIPS[0].code;
};

}  // namespace kest::client::ui
