// One frame of the flight HUD with every widget updating as the undocked
// screen and the scripts drive them: four status bars, the target panel, the
// player panel (five writes), the player list (refilled), the info bar, a
// chat row, the radar with the zone's points and the open sector map drawing
// a busy zone of the client world. Reported per frame at 200 and 2,000 ships.
#include <benchmark/benchmark.h>

#include <memory>

#include "client/hud/chat_log.h"
#include "client/hud/current_info.h"
#include "client/hud/info_bar.h"
#include "client/hud/online_players.h"
#include "client/hud/radar.h"
#include "client/hud/sector_map.h"
#include "client/hud/status_bar.h"
#include "client/hud/target_info.h"
#include "client/world/kest_world.h"
#include "engine/core/main_thread.h"
#include "engine/gui/label.h"
#include "engine/gui/line_edit.h"
#include "engine/gui/range.h"
#include "engine/gui/rich_text_label.h"
#include "engine/gui/texture_rect.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/sprite_2d.h"
#include "engine/variant/dictionary.h"
#include "tests/support/busy_zone.h"
#include "tests/support/library_classes.h"

namespace {

namespace hud = kest::client::hud;

// The order of calls matters: a node's owner must be one of its ancestors, so add_child comes
// before set_owner, and the unique name is registered with that owner, so it comes last. The
// widget can then find the part by its unique name, wherever it sits below it.
template <class T>
T* unique_child(godot::Node* owner, const char* name) {
  T* node = memnew(T);
  node->set_name(name);
  owner->add_child(node);
  node->set_owner(owner);
  node->set_unique_name_in_owner(true);
  return node;
}

// Adds the node to its parent at once, with no owner or unique name. It suits widgets that get no
// parts from this file; those that do are built by hand in the constructor and added once their
// parts are in place.
template <class T>
T* widget(godot::Node* parent, const char* name) {
  T* node = memnew(T);
  node->set_name(name);
  parent->add_child(node);
  return node;
}

// The raw pointers refer to nodes under the tree's root, so they are for use only while the tree
// lives.
struct Hud {
  std::unique_ptr<godot::SceneTree> tree;
  kest::client::KestWorld* world = nullptr;
  hud::KestStatusBar* bars[4] = {};
  hud::KestInfoBar* info_bar = nullptr;
  hud::KestTargetInfo* target = nullptr;
  hud::KestCurrentInfo* player = nullptr;
  hud::KestOnlinePlayers* players = nullptr;
  hud::KestChatLog* chat = nullptr;
  hud::KestRadar* radar = nullptr;
  // Built once in the constructor and passed again each frame, so making the dictionaries is not
  // part of the timed work.
  godot::Array radar_points;

  explicit Hud(std::size_t ships) {
    godot::internal::set_main_thread();
    kest::testing::register_library_classes();
    tree = std::make_unique<godot::SceneTree>();
    tree->start();
    godot::Window* root = tree->get_root();
    world = widget<kest::client::KestWorld>(root, "World");
    // The state is written straight into the record, without a snapshot. The last ship becomes the
    // local player's, so the zone needs at least one ship.
    world->with_record("bench", [ships](kest::client::world::WorldRecord& record) {
      record.game_state = kest::core::testing::busy_zone(record.defs, ships, 7);
      record.client_state.local_player_id = record.game_state.ships.back().id;
    });
    widget<hud::KestSectorMap>(root, "SectorMap")->set_open(true);
    godot::Control* ui = widget<godot::Control>(root, "Undocked");
    // A reference to the pointer, so that the assignment fills the array.
    for (auto*& bar : bars) {
      bar = memnew(hud::KestStatusBar);
      unique_child<godot::Label>(bar, "Field");
      unique_child<godot::Label>(bar, "Value");
      for (const char* name : {"Panel_Color", "Panel_Red", "Panel_Blue", "Panel_White"})
        unique_child<godot::Panel>(bar, name);
      for (const char* name : {"Progress_Color", "Progress_Red", "Progress_Blue", "Progress_White"}) {
        unique_child<godot::ProgressBar>(bar, name);
      }
      // The bar is added only now because ui is already in the started tree: the bar enters it
      // with its labels, panels and progress bars present. The widgets below follow the same
      // order.
      ui->add_child(bar);
    }
    info_bar = memnew(hud::KestInfoBar);
    for (const char* name : {"Left", "Center", "Right"}) unique_child<godot::Label>(info_bar, name);
    ui->add_child(info_bar);
    target = memnew(hud::KestTargetInfo);
    unique_child<godot::RichTextLabel>(target, "Info");
    unique_child<godot::TextureRect>(target, "Icon");
    unique_child<godot::Sprite2D>(target, "Arrow");
    ui->add_child(target);
    player = memnew(hud::KestCurrentInfo);
    unique_child<godot::RichTextLabel>(player, "InfoText");
    ui->add_child(player);
    players = widget<hud::KestOnlinePlayers>(ui, "OnlinePlayers");
    chat = memnew(hud::KestChatLog);
    unique_child<godot::LineEdit>(chat, "Input");
    unique_child<godot::RichTextLabel>(chat, "Content");
    ui->add_child(chat);
    radar = widget<hud::KestRadar>(ui, "Radar");
    for (const kest::core::Ship& ship : world->record().game_state.ships) {
      godot::Dictionary point;
      point.set("position", godot::Vector2(ship.x, ship.y));
      point.set("color", godot::Color(1.0f, 0.3f, 0.3f));
      radar_points.push_back(point);
    }
  }

  // What the undocked screen and the scripts do in one frame, then the frame.
  void frame(int64_t n) {
    // The value runs from 0 to 99 and wraps, so frame 100 writes 0 again and each frame differs
    // from the one before.
    for (hud::KestStatusBar* bar : bars) bar->call("set_values", static_cast<double>(n % 100), 100.0, false);
    target->call("set_info", "Raider", godot::Vector2(900, 40), godot::Vector2(2500, 2500), int64_t{0}, true, 55.0,
                 80.0);
    player->set_player_name("Commander");
    // Grows by one a frame, while the other four player values stay the same.
    player->set_funds(1234567 + n);
    player->set_team(1);
    player->set_score(12345);
    player->set_bounty(20);
    players->entries().clear();
    for (int i = 0; i < 50; ++i) {
      // A new dictionary for each pilot, since Godot dictionaries are shared by reference: a
      // single reused one would show the last pilot's numbers in all 50 entries.
      godot::Dictionary entry;
      for (const char* key : {"team", "score", "bounty", "kills", "deaths"}) entry.set(key, int64_t{i});
      players->entries().set(godot::String("Pilot" + std::to_string(i)), entry);
    }
    players->refresh_display();
    info_bar->fields().frame_rate = 60.0f;
    info_bar->update_display();
    chat->add_message("Pilot1", "hello", godot::Color(1, 1, 1), false);
    radar->set("center_position", godot::Vector2(2500, 2500));
    radar->set_radar_points(radar_points);
    // Runs last, so the widgets process with this frame's values already set.
    tree->process_frame(1.0 / 60.0);
  }
};

// The scene is built before the timed loop. One iteration is one frame, and items count frames
// rather than ships.
void BM_HudFrame(benchmark::State& state) {
  Hud scene(static_cast<std::size_t>(state.range(0)));
  int64_t n = 0;
  for (auto _ : state) scene.frame(n++);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_HudFrame)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
