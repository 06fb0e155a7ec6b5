// A running scene tree with the library's classes and the trade scene's
// resources registered, a recorder of the panels' signals, and lookups
// into the panels' own trees.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/trade/cargo_panel.h"
#include "client/trade/inventory_slot.h"
#include "client/trade/trade_coordinator.h"
#include "client/trade/trade_look.h"
#include "client/trade/vendor_panel.h"
#include "engine/core/logging.h"
#include "engine/core/main_thread.h"
#include "engine/gui/label.h"
#include "engine/object/class_db.h"
#include "engine/resources/packed_scene.h"
#include "engine/resources/resource_loader.h"
#include "engine/scene/scene_tree.h"
#include "project/scenes/trade_scene.h"
#include "tests/support/library_classes.h"

namespace kest::client::trade::testing {

// Writes every signal it receives as "name(arg, arg)" into `calls`.
class SignalLog : public godot::Node {
  GDCLASS(SignalLog, godot::Node)

 public:
  // Holds the entries in the order the signals arrived. Tests clear it between steps, so a later
  // comparison sees just what that step emitted.
  std::vector<std::string> calls;

  // Connects `signal` of `source` to the recorder method for its arguments.
  void listen(godot::Object* source, const char* signal, const char* method) {
    // Bound arguments come after the signal's own, which is why each recorder method takes the
    // signal name last. Emitting item_sold with "fuel" and 4 calls on_text_int("fuel", 4,
    // "item_sold"), which records "item_sold(fuel, 4)".
    source->connect(signal, godot::Callable(this, method).bind(godot::String(signal)));
  }
  void on_text(const godot::String& a, const godot::String& signal) { record(signal, a.str()); }
  void on_int(int64_t a, const godot::String& signal) { record(signal, std::to_string(a)); }
  void on_text_int(const godot::String& a, int64_t b, const godot::String& signal) {
    record(signal, a.str() + ", " + std::to_string(b));
  }
  void on_int_int(int64_t a, int64_t b, const godot::String& signal) {
    record(signal, std::to_string(a) + ", " + std::to_string(b));
  }

 protected:
  static void _bind_methods() {
    // listen() reaches the recorder methods through these names, so a new argument shape needs
    // both a method and a binding here.
    godot::ClassDB::bind_method(D_METHOD("on_text", "a", "signal"), &SignalLog::on_text);
    godot::ClassDB::bind_method(D_METHOD("on_int", "a", "signal"), &SignalLog::on_int);
    godot::ClassDB::bind_method(D_METHOD("on_text_int", "a", "b", "signal"), &SignalLog::on_text_int);
    godot::ClassDB::bind_method(D_METHOD("on_int_int", "a", "b", "signal"), &SignalLog::on_int_int);
  }

 private:
  void record(const godot::String& signal, const std::string& arguments) {
    calls.push_back(signal.str() + "(" + arguments + ")");
  }
};

// Derived fixtures run this SetUp first, because it creates the root their panels hang from and
// the recorder they connect.
class TradeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    godot::internal::set_main_thread();
    ASSERT_EQ(kest::testing::register_library_classes(), "");
    // Class registration outlives a single test while SetUp runs before each one, so the check
    // keeps later tests from registering the class again.
    if (!godot::ClassDB::class_exists("SignalLog")) godot::ClassDB::register_class<SignalLog>(false);
    kest::project::register_trade_scene();
    tree = std::make_unique<godot::SceneTree>();
    tree->start();
    root = tree->get_root();
    signals = memnew(SignalLog);
    signals->set_name("SignalLog");
    // From here the recorder belongs to its parent node, and `signals` is just a borrowed pointer.
    root->add_child(signals);
  }

  // The game project's trade scene, instanced under the root.
  KestTradeCoordinator* open_trade_scene() {
    const godot::Ref<godot::PackedScene> scene = load_as<godot::PackedScene>(kest::project::TRADE_SCENE_PATH);
    auto* coordinator = godot::Object::cast_to<KestTradeCoordinator>(scene->instantiate());
    root->add_child(coordinator);
    // Both panels are found by their unique names within the scene. A missing node or one of
    // another class leaves the member null.
    vendor = godot::Object::cast_to<KestVendorPanel>(coordinator->get_node_or_null(godot::NodePath("%VendorPanel")));
    cargo = godot::Object::cast_to<KestCargoPanel>(coordinator->get_node_or_null(godot::NodePath("%CargoPanel")));
    return coordinator;
  }

  // `resource` when it is a T, else null.
  template <class T, class R>
  static godot::Ref<T> as(const godot::Ref<R>& resource) {
    // The new Ref holds its own reference, so the result stays valid after the argument is gone.
    return godot::Ref<T>(godot::Object::cast_to<T>(resource.ptr()));
  }
  template <class T>
  static T* node_at(const godot::Node* owner, const std::string& path) {
    // Gives null both for a missing path and for a node of another type. The text helpers below
    // use the result directly, so their labels must exist.
    return godot::Object::cast_to<T>(owner->get_node_or_null(godot::NodePath(path.c_str())));
  }
  static KestInventorySlot* cell(const KestCargoPanel* panel, int index) {
    return node_at<KestInventorySlot>(panel, "RootVBox/Scroll/GridMargin/Grid/Slot" + std::to_string(index));
  }
  static std::string cargo_title_text(const KestCargoPanel* panel) {
    return node_at<godot::Label>(panel, "RootVBox/TitleMargin/Title")->get_text().str();
  }
  static std::string credits_label(const KestVendorPanel* panel) {
    return node_at<godot::Label>(panel, "RootVBox/TitleMargin/TitleHBox/Credits")->get_text().str();
  }
  // The cell's contents as "id xN" ("" when free).
  static std::string contents(const KestCargoPanel* panel, int index) {
    const CargoSlot& slot = panel->slots()[static_cast<std::size_t>(index)];
    // A cell reads as free only when id and quantity are both blank. A half-cleared cell therefore
    // shows up in a comparison, for example as "fuel x0" or " x2".
    return slot.item_id.empty() && slot.quantity == 0 ? "" : slot.item_id + " x" + std::to_string(slot.quantity);
  }
  // The resource path of a texture ("" for none).
  static std::string path_of(const godot::Ref<godot::Texture2D>& texture) {
    return texture.is_valid() ? texture->get_path().str() : "";
  }

  // Declared before the tree and so destroyed after it, which keeps the capture alive while the
  // nodes are torn down.
  godot::LogCapture log;
  std::unique_ptr<godot::SceneTree> tree;
  godot::Window* root = nullptr;
  SignalLog* signals = nullptr;
  // Both panel pointers stay null until open_trade_scene() sets them; the scene's nodes own the
  // panels.
  KestVendorPanel* vendor = nullptr;
  KestCargoPanel* cargo = nullptr;
};

}  // namespace kest::client::trade::testing
