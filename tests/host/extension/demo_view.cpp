// The demo's view of the zone: once the login road has joined, it lets the
// world run for a few seconds, then prints what a player would see, a few
// lines each: the station and the ships around with their shield and
// structure, the HUD's bars for the player's own ship, its target panel and
// its info bar; then quits with 0.
#include <algorithm>
#include <cmath>
#include <string>

#include "client/entry/register_class.h"
#include "client/hud/hud_text.h"
#include "client/hud/info_bar.h"
#include "client/hud/status_bar.h"
#include "client/hud/target_info.h"
#include "client/net/clock_sync.h"
#include "client/net/socket.h"
#include "client/world/kest_world.h"
#include "engine/core/utility_functions.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_tree.h"

namespace kest::host::testing {

// Each frame looks the world up and waits until the player has joined; from then on it only counts
// frames until the single printout. The HUD lines come from the client's own text functions, fed
// with values from the world's record.
class KestTestDemoView : public godot::Node {
  GDCLASS(KestTestDemoView, godot::Node)

 public:
  // Counted from the first frame after joining, so a slow login does not shorten it. At 60 frames
  // per second this is three seconds.
  static constexpr int frames_in_the_zone = 180;

  void _process(double delta) override {
    auto* world = Object::cast_to<client::KestWorld>(get_node_or_null("/root/World"));
    if (world == nullptr) return get_tree()->quit(1);
    const auto& record = world->record();
    // Waiting frames are not counted. print_view dereferences the player id without a check of its
    // own and relies on this one.
    if (!record.client_state.local_player_id || !record.server_loadout) return;
    // A zero delta gives rate 0 instead of a division by zero; a delta of 0.02 gives 50. The info
    // bar shows the rate of the printing frame alone, not an average.
    frame_rate_ = delta > 0 ? static_cast<float>(1.0 / delta) : 0.0f;
    // Equality rather than "at least" keeps the view from being printed again if another frame
    // runs after quit is requested.
    if (++frames_ == frames_in_the_zone) {
      print_view(*world);
      get_tree()->quit(0);
    }
  }

 protected:
  static void _bind_methods() {}

 private:
  static void line(const std::string& text) { godot::print(godot::String(("[view] " + text).c_str())); }
  static std::string at(float x, float y) {
    return client::hud::whole_number_text(x) + ", " + client::hud::whole_number_text(y);
  }
  // "[######----] 240 / 300": the bar's fill and its number.
  static std::string bar(const char* name, float current, float maximum) {
    const auto view =
        client::hud::status_bar_view({.field_name = name, .max_value = maximum, .current_value = current});
    // A fill of 75 percent gives 7.5, rounded to 8 hashes and 2 dashes. Without the clamp, a fill
    // above 100 percent would make 10 - filled negative, which turns into a huge string length.
    const int filled = std::clamp(static_cast<int>(std::lround(view.fill_percent / 10.0)), 0, 10);
    return std::string(name) + " [" + std::string(filled, '#') + std::string(10 - filled, '-') + "] " +
           view.value_text + " / " + client::hud::whole_number_text(maximum);
  }

  void print_view(client::KestWorld& world) const {
    const auto& state = world.record().game_state;
    const auto own_id = *world.record().client_state.local_player_id;
    for (const auto& station : state.stations) {
      line("station " + station.name + " (team " + std::to_string(station.team) + ") at " + at(station.x, station.y));
    }
    // Null when the state holds no ship for the player, which is reported below as being docked.
    const core::Ship* own = state.ship_by_id(own_id);
    const core::Ship* target = nullptr;
    // The player's own ship is subtracted only if it is in the list: three ships including it
    // print as 2, three without it as 3.
    line(std::to_string(state.ships.size() - (own != nullptr ? 1 : 0)) + " other ship(s) around:");
    for (const auto& ship : state.ships) {
      if (ship.id == own_id) continue;
      line("  " + ship.name + " (" + ship.ship_def_id + ", team " + std::to_string(ship.team) + ") at " +
           at(ship.x, ship.y) + ", shield " + client::hud::whole_number_text(ship.shield) + ", structure " +
           client::hud::whole_number_text(ship.structure));
      // Finds the target in the same pass: the nearest ship of another team. The strict comparison
      // keeps the earlier ship on a tie, and without an own ship there is nothing to measure from,
      // so no target is chosen.
      if (own != nullptr && ship.team != own->team &&
          (target == nullptr || distance(ship, *own) < distance(*target, *own))) {
        target = &ship;
      }
    }
    if (own == nullptr) {
      line("you are docked: no flight HUD");
    } else {
      const auto id = static_cast<int64_t>(own_id);
      line("you: " + own->name + " (" + own->ship_def_id + ") at " + at(own->x, own->y));
      // Shield and energy maxima are asked of the world for this particular ship, while the
      // structure maximum comes from the ship's definition.
      line("HUD " + bar("Shield", own->shield, world.ship_max_shield(id)));
      line("HUD " + bar("Structure", own->structure, world.record().defs.get_ship(own->ship_def_id).max_structure));
      line("HUD " + bar("Energy", own->energy, world.ship_max_energy(id)));
      if (target != nullptr) {
        // The hostile flag is fixed because the search above accepts only ships of another team.
        client::hud::TargetInfoState panel{.target_name = target->name,
                                           .target_location = {target->x, target->y},
                                           .current_location = {own->x, own->y},
                                           .target_bounty = 0,
                                           .is_hostile = true,
                                           .target_shields = target->shield,
                                           .target_structure = target->structure,
                                           .no_target = false};
        line("HUD target: " + plain(client::hud::target_info_text(panel)));
      }
    }
    auto* clock = Object::cast_to<client::net::KestClockSync>(get_node_or_null("/root/ClockSync"));
    auto* socket = Object::cast_to<client::net::KestNetworkSocket>(get_node_or_null("/root/NetworkSocket"));
    // If the clock or socket node is missing, its fields keep their defaults and the line is still
    // printed.
    client::hud::InfoBarState info;
    info.frame_rate = frame_rate_;
    // Milliseconds become seconds: 45 gives 0.045.
    if (clock != nullptr) info.latency = static_cast<float>(clock->mean_round_trip_ms() / 1000.0);
    if (socket != nullptr) {
      // Filled by position, so the order must follow the fields of the traffic struct: receive and
      // send rates in pairs, then the two send-only figures.
      info.traffic = {static_cast<float>(socket->rx_kbps()), static_cast<float>(socket->tx_kbps()),
                      static_cast<float>(socket->rx_pps()),  static_cast<float>(socket->tx_pps()),
                      static_cast<float>(socket->tx_fps()),  static_cast<float>(socket->tx_batch_avg())};
    }
    line("HUD info bar: " + client::hud::latency_text(info) + " | " + client::hud::traffic_text(info.traffic) + " | " +
         client::hud::frame_rate_text(info));
  }

  static float distance(const core::Ship& a, const core::Ship& b) { return std::hypot(a.x - b.x, a.y - b.y); }
  // The panel's text without its markup: tags and line breaks become single spaces.
  static std::string plain(const std::string& text) {
    std::string out;
    bool in_tag = false;
    for (const char c : text) {
      if (c == '[' || c == ']' || c == '\n') {
        // An opening bracket starts a tag; a closing bracket or line break ends it. Text inside is
        // dropped, so "[b]Hi[/b]" followed by a line break and "you" comes out as "Hi you".
        in_tag = c == '[';
        // Adds no space at the start or after another space, so neighbouring tags and breaks leave
        // a single one.
        if (!out.empty() && out.back() != ' ') out += ' ';
      } else if (!in_tag) {
        out += c;
      }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
  }

  int frames_ = 0;
  float frame_rate_ = 0.0f;
};

KEST_REGISTER_CLASS(KestTestDemoView, godot::Node, "");

}  // namespace kest::host::testing
