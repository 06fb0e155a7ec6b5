/*
 * Keeps the in-flight HUD in step with the world record. Entering adds the game UI and stores
 * handles to the widgets; update then copies figures from the record into them, some each frame
 * and some on a timer; leaving drops the weapons panel and frees the UI root. Every handle is
 * tested before use, so an absent widget is passed over while the others go on working. Bar maxima
 * and mount dots depend on the ship definition, so both are cached under its id and renewed when
 * the local ship's id differs.
 */
#include "client/ui/ui_controller/undocked_scene.h"

#include <utility>

#include "client/autoload.h"
#include "client/hud/child_lookup.h"
#include "client/hud/current_info.h"
#include "client/hud/info_bar.h"
#include "client/hud/online_players.h"
#include "client/hud/status_bar.h"
#include "client/hud/target_info.h"
#include "client/hud/theme_overrides.h"
#include "client/net/socket.h"
#include "client/ui/ui_controller/game_ui_instance.h"
#include "client/ui/ui_controller/screen_factory.h"
#include "client/ui/ui_controller/tab_nodes.h"
#include "client/world/bridge_seams.h"
#include "client/world/kest_world.h"
#include "client/world/ship_queries.h"
#include "engine/core/engine.h"
#include "engine/core/utility_functions.h"
#include "engine/gui/color_rect.h"
#include "engine/gui/containers.h"
#include "engine/gui/label.h"

namespace kest::client::ui {

namespace {

// The trailing slash matters because the bar names are appended directly, giving for example
// "Undocked/TopUI/TopCenter/StatusBarList/ShieldUI".
constexpr const char* kStatusBars = "Undocked/TopUI/TopCenter/StatusBarList/";
// In the order of UndockedScene::status_bars_.
constexpr std::array<const char*, 4> kStatusBarNames = {"ShieldUI", "EnergyUI", "StructureUI", "VelocityUI"};
constexpr const char* kTopUi = "Undocked/TopUI";

// Turns the raw pointer of the lookup into a handle, the form in which the scene keeps widgets
// between frames.
template <class T>
InstanceHandle<T> widget(const godot::Node& root, const std::string& path) {
  return hud::find_child<T>(root, path.c_str());
}

// An empty view hides the row and leaves its old text and colour in place; they are overwritten
// before the row is shown again, so stale text does not appear.
template <class Row>
void write_row(const InstanceHandle<godot::Label>& handle, const std::optional<Row>& view) {
  godot::Label* row = handle.get_or_null();
  if (row == nullptr) return;
  if (view) {
    row->set_text(godot::String(view->text));
    row->add_theme_color_override(hud::FONT_COLOR, view->color);
  }
  row->set_visible(view.has_value());
}

// The loop runs over the dots, not the guns. The whole list and the index go to mount_dot_color,
// which therefore has to handle an index past the end of the list.
void color_dots(const std::vector<InstanceHandle<godot::ColorRect>>& dots,
                const std::vector<world::GunReadiness>& guns) {
  for (std::size_t i = 0; i < dots.size(); ++i) {
    if (godot::ColorRect* dot = dots[i].get_or_null()) dot->set_color(mount_dot_color(guns, i));
  }
}

// Creates one dot per corner in the same order, so the index of a dot is also the index of its
// mount in color_dots. The area becomes the parent and owns the nodes; the returned handles only
// refer to them.
std::vector<InstanceHandle<godot::ColorRect>> add_dots(godot::Control& area, const std::vector<godot::Vector2>& corners,
                                                       godot::Vector2 size) {
  std::vector<InstanceHandle<godot::ColorRect>> dots;
  dots.reserve(corners.size());
  for (const godot::Vector2& corner : corners) {
    auto* dot = memnew(godot::ColorRect);
    dot->set_custom_minimum_size(size);
    dot->set_size(size);
    // A fixed position holds because the area is a plain Control; a container would lay out its
    // children itself.
    dot->set_position(corner);
    dot->set_color(kNoWeaponColor);
    area.add_child(dot);
    dots.emplace_back(dot);
  }
  return dots;
}

// queue_free deletes a node at the end of the frame, so old dots can still exist while their
// replacements are added. Clearing the list at once keeps them from being coloured again.
void free_dots(std::vector<InstanceHandle<godot::ColorRect>>& dots) {
  for (const auto& dot : dots) {
    if (godot::ColorRect* node = dot.get_or_null()) node->queue_free();
  }
  dots.clear();
}

}  // namespace

std::unique_ptr<UiScene> make_undocked_scene() { return std::make_unique<UndockedScene>(); }

void UndockedScene::enter(godot::Node* owner, KestWorld*) {
  godot::print("[UI] Entered undocked phase");
  godot::CanvasLayer* root = add_game_ui(*owner);
  // Without a UI root no widget is looked up and no weapons panel is built; update still runs the
  // respawn countdown and the docking checks.
  if (root == nullptr) return;
  find_widgets(*root);
  set_game_ui_visible(*root, "Undocked", true);
  set_game_ui_visible(*root, "MainMenu", false);
  set_game_ui_visible(*root, "ServerMessage", false);
  // The padding gives up its place in the top row to the weapons panel added below.
  if (auto* padding = hud::find_child<godot::Control>(*root, "Undocked/TopUI/RightPadding")) padding->queue_free();
  if (auto* top_ui = hud::find_child<godot::Control>(*root, kTopUi)) {
    godot::PanelContainer* top = nullptr;
    // build_weapons_panel sets top through its reference parameter. Adding top to the row hands
    // the whole panel to the scene tree, so it is freed together with the root.
    weapons_ = build_weapons_panel(top);
    top_ui->add_child(top);
  }
  info_bar_ = hud::find_child<hud::KestInfoBar>(*root, "Undocked/BottomUI/InfoBar");
  current_info_ = hud::find_child<hud::KestCurrentInfo>(*root, "Undocked/TopUI/LeftSide/CurrentInfo");
  online_players_ = hud::find_child<hud::KestOnlinePlayers>(*root, "Undocked/TopUI/LeftSide/OnlinePlayers");
  root_ = root;
}

void UndockedScene::find_widgets(const godot::CanvasLayer& root) {
  for (std::size_t i = 0; i < kStatusBarNames.size(); ++i) {
    status_bars_[i] = widget<hud::KestStatusBar>(root, std::string(kStatusBars) + kStatusBarNames[i]);
  }
  target_panel_ = widget<hud::KestTargetInfo>(root, "Undocked/BottomUI/TargetInfo");
}

void UndockedScene::leave(godot::Node*) {
  // Drops only the handles; the panel's nodes belong to the tree under the root freed next.
  weapons_.reset();
  free_held(root_);
}

// Returns the phase to change to, or nothing to stay in flight. Docking is tested first, so a
// docked player gets no respawn tick or HUD work, and again at the end against the record. Station
// ids start at 0; a negative value means not docked.
std::optional<UiPhase> UndockedScene::update(float delta, KestWorld* world) {
  if (world->docked_station_id() >= 0) return UiPhase::Docked;
  world->tick_respawn(delta);
  const world::WorldRecord& record = world->record();
  refresh_timer_ -= delta;
  // The timer starts at 0, so the first update refreshes at once. It is reset to a full period
  // rather than increased by one, so a long frame causes a single refresh and not a burst of them.
  if (refresh_timer_ <= 0.0f) {
    refresh_timer_ = kSlowRefreshPeriod;
    slow_refresh(record);
  }
  const core::Ship* ship = world::local_ship(record);
  // Without a local ship the bars and the weapons panel keep their last contents, while
  // update_target still runs and clears its panel.
  if (ship != nullptr) {
    update_bars(record, *ship);
    update_weapons(record, *ship);
  }
  update_target(record, ship);
  if (record.docked_station >= 0) return UiPhase::Docked;
  return std::nullopt;
}

void UndockedScene::slow_refresh(const world::WorldRecord& world) {
  if (hud::KestInfoBar* info = info_bar_.get_or_null()) {
    info->set_frame_rate(godot::Engine::get_singleton()->get_frames_per_second());
    if (const world::ZoneClock* clock = world::zone_clock(world)) {
      // The clock reports milliseconds and the bar is given seconds: a mean of 85 ms is passed as
      // 0.085.
      info->set_latency(clock->mean_round_trip_ms() / 1000.0);
    }
    // The info bar serves as the node from which the socket is looked up, so traffic is read only
    // while the bar exists. Its fields are written directly, hence the explicit update_display.
    if (auto* socket = autoload_as<net::KestNetworkSocket>(*info, "NetworkSocket")) {
      info->fields().traffic =
          hud::TrafficRates{static_cast<float>(socket->rx_kbps()), static_cast<float>(socket->tx_kbps()),
                            static_cast<float>(socket->rx_pps()),  static_cast<float>(socket->tx_pps()),
                            static_cast<float>(socket->tx_fps()),  static_cast<float>(socket->tx_batch_avg())};
      info->update_display();
    }
  }
  if (hud::KestCurrentInfo* panel = current_info_.get_or_null()) {
    const PlayerFigures figures = current_player_figures(world);
    panel->set_player_name(godot::String(figures.name));
    panel->set_funds(figures.funds);
    panel->set_team(figures.team);
    panel->set_score(figures.score);
    panel->set_bounty(figures.bounty);
  }
  if (hud::KestOnlinePlayers* list = online_players_.get_or_null()) {
    // Emptying the list first removes players who are no longer online; the loop by itself would
    // only add or update entries.
    list->clear_entries();
    for (const core::PlayerEntry* player : online_players(world)) {
      godot::Dictionary entry;
      entry["team"] = int64_t{player->team};
      entry["score"] = int64_t{player->score};
      entry["bounty"] = int64_t{player->bounty};
      entry["kills"] = int64_t{player->kills};
      entry["deaths"] = int64_t{player->deaths};
      list->update_or_insert_player(godot::String(player->name), entry);
    }
    list->refresh_display();
  }
}

void UndockedScene::update_bars(const world::WorldRecord& world, const core::Ship& ship) {
  // The maxima are looked up only when the ship definition changes, not on every frame. The id is
  // stored along with them so that the two always match.
  if (ship.ship_def_id != bar_ship_id_) {
    bar_maxima_ = bar_maxima(world, ship.ship_def_id);
    bar_ship_id_ = ship.ship_def_id;
  }
  // Current and maximum, in the order of the bars.
  const std::array<std::pair<float, float>, 4> values = {{{ship.shield, bar_maxima_.shield_capacity},
                                                          {ship.energy, bar_maxima_.energy_capacity},
                                                          {ship.structure, bar_maxima_.max_structure},
                                                          {ship.speed, bar_maxima_.max_velocity}}};
  // Bars and values are paired by index, so kStatusBarNames, status_bars_ and values must keep the
  // same order.
  for (std::size_t i = 0; i < status_bars_.size(); ++i) {
    if (hud::KestStatusBar* bar = status_bars_[i].get_or_null()) {
      bar->set_values(values[i].first, values[i].second, false);
    }
  }
}

void UndockedScene::update_weapons(const world::WorldRecord& world, const core::Ship& ship) {
  if (!weapons_) return;
  // Must come before the colouring, which needs dots that match the mounts of the current ship.
  if (ship.ship_def_id != weapons_->dots_ship_id) rebuild_dots(world, ship.ship_def_id);
  const std::optional<world::WeaponsSnapshot> weapons = world::local_weapons_snapshot(world);
  // With no snapshot the dots and rows keep what they last showed.
  if (!weapons) return;
  color_dots(weapons_->gun_dots, weapons->guns);
  color_dots(weapons_->turret_dots, weapons->turrets);
  for (std::size_t i = 0; i < kMissileRows; ++i) {
    // The panel has a fixed number of rows. With two missile entries, rows 0 and 1 are written and
    // the rest hidden; entries beyond kMissileRows are not shown.
    write_row(weapons_->missile_rows[i],
              i < weapons->missiles.size() ? std::optional(missile_row(weapons->missiles[i])) : std::nullopt);
  }
  for (std::size_t i = 0; i < kSpecialRows; ++i) {
    write_row(weapons_->special_rows[i],
              i < weapons->specials.size() ? std::optional(special_row(i, weapons->specials[i])) : std::nullopt);
  }
}

void UndockedScene::rebuild_dots(const world::WorldRecord& world, const std::string& ship_def_id) {
  // The id is recorded before the lookups, so a ship without known hardpoints leaves the area
  // empty and is not looked up again each frame.
  weapons_->dots_ship_id = ship_def_id;
  free_dots(weapons_->gun_dots);
  free_dots(weapons_->turret_dots);
  const auto mounts = world::ship_hardpoints(world.defs, ship_def_id);
  godot::Control* area = weapons_->mount_area.get_or_null();
  if (!mounts || area == nullptr) return;
  // Uses the minimum size set when the panel was built, which is known even before the container
  // layout has given the area its actual size.
  const MountDotPositions corners = mount_dot_positions(area->get_custom_minimum_size(), *mounts);
  weapons_->gun_dots = add_dots(*area, corners.guns, kGunDotSize);
  weapons_->turret_dots = add_dots(*area, corners.turrets, kTurretDotSize);
}

void UndockedScene::update_target(const world::WorldRecord& world, const core::Ship* ship) {
  hud::KestTargetInfo* panel = target_panel_.get_or_null();
  if (panel == nullptr) return;
  // A target exists only if the ship does, which is why ship can be dereferenced below without
  // another test. No ship, no target id and an unresolved target all end in clear_info.
  const auto target = ship != nullptr && ship->target_id ? world::target_info(world, *ship->target_id) : std::nullopt;
  if (!target) {
    panel->clear_info();
    return;
  }
  panel->set_info(godot::String(target->name), godot::Vector2(target->x, target->y), godot::Vector2(ship->x, ship->y),
                  0, target->hostile, target->shield_hp, target->structure_hp);
}

}  // namespace kest::client::ui
