// The hangar tab against a real world: its node tree, the slot view of each
// kind of slot, the paged purchase panel and the requests every button
// queues, the replies it waits for, and the money it writes.
#include "client/ui/ui_controller/hangar_scene.h"

#include <limits>
#include <string>
#include <vector>

#include "client/hud/widget_binding.h"
#include "client/ui/ui_controller/hangar_texts.h"
#include "client/ui/ui_controller/screen_controls.h"
#include "client/world/hangar.h"
#include "client/world/requests.h"
#include "engine/gui/button.h"
#include "engine/gui/containers.h"
#include "engine/gui/label.h"
#include "engine/scene/node_2d.h"
#include "ui_fixture.h"

namespace kest::client::ui {
namespace {

using godot::Button;
using godot::Label;
using godot::String;
namespace wr = world::world_request;

// Fixture for the hangar screen: each test gets its own world, container and scene object. A test
// drives the screen by pressing buttons or editing the world record, then calls update() and reads
// labels, requests and log lines.
class HangarSceneTest : public testing::UiTest {
 protected:
  // The base SetUp and add_world() come first, because the container is attached to the test
  // tree's root and the record is edited through the world.
  void SetUp() override {
    UiTest::SetUp();
    add_world();
    container = memnew(godot::Node2D);
    container->set_name("SubSceneContainer");
    // Once added, the container belongs to the tree, so the fixture keeps a plain pointer and
    // never deletes it.
    root()->add_child(container);
    // Slot 0 the active fighter, slot 1 another fighter, slot 2 empty, slot 3 empty.
    world->with_record("test", [](world::WorldRecord& record) {
      // Later tests repeat this amount: the funds label expects $250,000, and a card is expected
      // to be enabled up to a cost of 250000.
      record.funds = 250000;
      record.selected_slot = 0;
      record.hangar.ship_defs[0] = "human_scout";
      record.hangar.ship_defs[1] = "human_hornet";
      // Slot 1 gets a real loadout, because the slot view values an owned ship from its loadout
      // and sells or swaps that slot in later tests.
      world::set_hangar_slot_loadout(record, 1, core::ShipLoadout::starter_for_ship(record.defs, "human_hornet"));
    });
  }
  void enter() { hangar.enter(container, world); }
  // One step of a sixtieth of a second. The scene notices button presses and replies here, so
  // nothing a test sets takes effect before this call.
  void update() { hangar.update(1.0f / 60.0f, world); }
  // Looks up a node by its path below the container. The result is used without a null check, so a
  // path that may be absent goes through get_node_or_null instead.
  template <class T = godot::Node>
  T* at(const char* path) const {
    return container->get_node<T>(godot::NodePath(path));
  }
  String text(const char* path) const { return at<Label>(path)->get_text(); }
  bool shown(const char* path) const { return at<godot::CanvasItem>(path)->is_visible(); }
  // Presses a button the way the scene sees it: the toggle is set to pressed and the following
  // update finds it.
  void click(const char* path) {
    at<Button>(path)->set_pressed(true);
    update();
  }
  // Returns a copy of the whole queue. Requests from earlier clicks stay in it, so a test compares
  // the full list in click order.
  std::vector<world::WorldRequest> requests() const { return world->record().requests; }
  // The panel's cards: "name|disabled" for each, in order.
  std::vector<std::string> cards() const {
    std::vector<std::string> shown_cards;
    auto* row = at("PurchasePanel/OuterVBox/Cards/ShipCards");
    for (int i = 0; i < row->get_child_count(); ++i) {
      auto* card = row->get_child(i);
      // The buy button is taken to be the card's last child and is used unchecked, so this helper
      // must only run on well-formed cards.
      auto* buy = godot::Object::cast_to<Button>(card->get_child(card->get_child_count() - 1));
      shown_cards.push_back(buy->get_name().str() + (buy->is_disabled() ? "|disabled" : "|enabled"));
    }
    return shown_cards;
  }

  godot::Node2D* container = nullptr;
  HangarScene hangar;
};

// Checks the tree by path and class first, then the child order, since paths alone would not show
// two rows that had changed places.
TEST_F(HangarSceneTest, EnterBuildsTheSlotViewTreeInOrder) {
  enter();
  EXPECT_EQ(lines_with("[UI] Entered hangar sub-scene").size(), 1u);
  const struct {
    const char* path;
    const char* type;
  } nodes[] = {
      {"HangarPanel", "PanelContainer"},
      {"HangarPanel/VBox", "VBoxContainer"},
      {"HangarPanel/VBox/FundsLabel", "Label"},
      {"HangarPanel/VBox/Nav", "HBoxContainer"},
      {"HangarPanel/VBox/Nav/PrevBtn", "Button"},
      {"HangarPanel/VBox/Nav/SlotLabel", "Label"},
      {"HangarPanel/VBox/Nav/NextBtn", "Button"},
      {"HangarPanel/VBox/ShipName", "Label"},
      {"HangarPanel/VBox/ActiveLabel", "Label"},
      {"HangarPanel/VBox/ShipStats", "Label"},
      {"HangarPanel/VBox/Actions", "HBoxContainer"},
      {"HangarPanel/VBox/Actions/BuyBtn", "Button"},
      {"HangarPanel/VBox/Actions/SellBtn", "Button"},
      {"HangarPanel/VBox/Actions/SelectBtn", "Button"},
      {"HangarPanel/VBox/CloseBtn", "Button"},
  };
  for (const auto& node : nodes) {
    godot::Node* found = container->get_node_or_null(godot::NodePath(node.path));
    // Stops the test at the first missing node, as the next line reads through the pointer.
    ASSERT_NE(found, nullptr) << node.path;
    EXPECT_EQ(found->get_class().str(), node.type) << node.path;
  }
  std::vector<std::string> order;
  for (int i = 0; i < at("HangarPanel/VBox")->get_child_count(); ++i) {
    order.push_back(at("HangarPanel/VBox")->get_child(i)->get_name().str());
  }
  // The order includes ErrorLabel, which the table above leaves out, so an extra, missing or moved
  // child of VBox fails here.
  EXPECT_EQ(order, (std::vector<std::string>{"FundsLabel", "Nav", "ShipName", "ActiveLabel", "ShipStats", "Actions",
                                             "CloseBtn", "ErrorLabel"}));
  EXPECT_EQ(at<godot::Control>("HangarPanel")->get_position(), godot::Vector2(190, 40));
  EXPECT_EQ(at<godot::Control>("HangarPanel")->get_custom_minimum_size(), godot::Vector2(400, 500));
  // Toggle mode matters because a press has to persist until the next update reads it.
  for (const char* button : {"Nav/PrevBtn", "Nav/NextBtn", "Actions/BuyBtn", "CloseBtn"}) {
    EXPECT_TRUE(at<Button>((std::string("HangarPanel/VBox/") + button).c_str())->is_toggle_mode()) << button;
  }
  EXPECT_EQ(godot::Color(at<Label>("HangarPanel/VBox/ActiveLabel")->get(hud::FONT_COLOR_OVERRIDE)),
            godot::Color(0, 1, 0, 1));
  EXPECT_EQ(text("HangarPanel/VBox/FundsLabel"), String("Funds: $250,000"));
}

// Walks through all four slots with Next. The active ship offers no action, an owned inactive ship
// can be sold or used, and an empty slot can only be bought for.
TEST_F(HangarSceneTest, EachKindOfSlotShowsItsShipAndOnlyItsActions) {
  enter();
  const world::WorldRecord& record = world->record();
  const world::ShipOffer hornet = world::ship_offer(record.defs, *record.defs.find_ship("human_hornet"));
  const std::optional<core::ShipLoadout> hornet_loadout = world::hangar_loadout(record, 1);
  ASSERT_TRUE(hornet_loadout.has_value());
  // The expected value is computed from the same definitions the screen uses, so a change of ship
  // prices does not break this test.
  const uint64_t hornet_value = record.defs.loadout_price(*hornet_loadout);
  // A value of zero would make the stats comparison below say little about whether the loadout was
  // priced at all.
  ASSERT_GT(hornet_value, 0u);
  // An empty name or stats string means that the text is not checked for that slot. The label
  // counts from one, so slot 0 reads "Fighter Slot 1/3", while slot 3 has a label of its own.
  const struct {
    const char* slot_label;
    std::string name;
    std::string stats;
    bool active, buy, sell_and_use;
  } slots[] = {
      {"Fighter Slot 1/3", world::ship_offer(record.defs, *record.defs.find_ship("human_scout")).name, "", true, false,
       false},
      {"Fighter Slot 2/3", hornet.name, slot_stats_text(hornet_value, hornet), false, false, true},
      {"Fighter Slot 3/3", "[ Empty ]", "", false, true, false},
      {"Capital Ship", "[ Empty ]", "", false, true, false},
  };
  // The rows must stay in slot order, because each pass ends by clicking Next and the following
  // pass reads whatever slot that shows.
  for (const auto& slot : slots) {
    SCOPED_TRACE(slot.slot_label);
    EXPECT_EQ(text("HangarPanel/VBox/Nav/SlotLabel"), String(slot.slot_label));
    if (!slot.name.empty()) {
      EXPECT_EQ(text("HangarPanel/VBox/ShipName"), String(slot.name));
    }
    if (!slot.stats.empty()) {
      EXPECT_EQ(text("HangarPanel/VBox/ShipStats"), String(slot.stats));
    }
    EXPECT_EQ(shown("HangarPanel/VBox/ActiveLabel"), slot.active);
    if (slot.active) {
      EXPECT_EQ(text("HangarPanel/VBox/ActiveLabel"), String("* ACTIVE *"));
    }
    EXPECT_EQ(shown("HangarPanel/VBox/Actions/BuyBtn"), slot.buy);
    EXPECT_EQ(shown("HangarPanel/VBox/Actions/SellBtn"), slot.sell_and_use);
    EXPECT_EQ(shown("HangarPanel/VBox/Actions/SelectBtn"), slot.sell_and_use);
    click("HangarPanel/VBox/Nav/NextBtn");
    // The update that handles a click also releases the button; a toggle left pressed could not
    // signal a second click.
    EXPECT_FALSE(at<Button>("HangarPanel/VBox/Nav/NextBtn")->is_pressed());
  }
  // Next from the capital slot wrapped to slot 0; back from slot 0 is the capital slot.
  EXPECT_EQ(text("HangarPanel/VBox/Nav/SlotLabel"), String("Fighter Slot 1/3"));
  click("HangarPanel/VBox/Nav/PrevBtn");
  EXPECT_EQ(hangar.slot(), 3u);
  EXPECT_EQ(text("HangarPanel/VBox/Nav/SlotLabel"), String("Capital Ship"));
}

// A click only queues a request. The view changes when the record has been updated and a reply is
// posted, so a refused request needs no undoing.
TEST_F(HangarSceneTest, SellAndUseQueueTheirRequestsAndChangeNothingUntilTheReply) {
  enter();
  click("HangarPanel/VBox/Nav/NextBtn");
  click("HangarPanel/VBox/Actions/SellBtn");
  click("HangarPanel/VBox/Actions/SelectBtn");
  // Both requests name slot 1, the one being viewed, and stand in click order. Slot 1 is still not
  // marked active afterwards.
  EXPECT_EQ(requests(), (std::vector<world::WorldRequest>{wr::SellShip{1}, wr::SwapSlot{1}}));
  EXPECT_FALSE(shown("HangarPanel/VBox/ActiveLabel"));
  world->with_record("test", [](world::WorldRecord& record) {
    world::PendingReply reply = world::pending_reply::SlotSwapped{1, 0, 240000};
    // The reply's data is applied to the record before the reply is posted, so the redraw it
    // triggers already finds slot 1 active and funds of 240000.
    world::apply_hangar_update(record, reply);
    record.pending_reply = reply;
  });
  update();
  EXPECT_TRUE(shown("HangarPanel/VBox/ActiveLabel"));
  EXPECT_EQ(text("HangarPanel/VBox/FundsLabel"), String("Funds: $240,000"));
  // The hangar takes its own reply out of the record, unlike a server error, which it leaves in
  // place.
  EXPECT_TRUE(std::holds_alternative<world::pending_reply::None>(world->record().pending_reply));
}

// Runs the same walk for an empty fighter slot and the capital slot, from opening the panel to its
// removal.
TEST_F(HangarSceneTest, ThePurchasePanelPagesThroughTheSlotsOffersCheapestFirst) {
  enter();
  for (const std::size_t slot : {std::size_t{2}, std::size_t{3}}) {
    SCOPED_TRACE(slot);
    while (hangar.slot() != slot) click("HangarPanel/VBox/Nav/NextBtn");
    click("HangarPanel/VBox/Actions/BuyBtn");
    ASSERT_TRUE(hangar.purchase_open());
    // The slot view is hidden rather than removed, and comes back when the panel closes.
    EXPECT_FALSE(shown("HangarPanel"));
    godot::Node* header = at("PurchasePanel/OuterVBox")->get_child(0);
    auto* prev = godot::Object::cast_to<Button>(header->get_child(0));
    auto* next = godot::Object::cast_to<Button>(header->get_child(2));
    EXPECT_EQ(prev->get_name().str(), "PurchasePrev");
    EXPECT_EQ(next->get_name().str(), "PurchaseNext");
    EXPECT_EQ(godot::Object::cast_to<Label>(header->get_child(1))->get_text(),
              String(slot == 3 ? "Purchase Capital Ship" : "Purchase Fighter"));
    // This list is the reference for the whole walk: page contents, button names and affordability
    // are all checked against its indices.
    const std::vector<world::ShipOffer> offers = hangar.offers();
    ASSERT_FALSE(offers.empty());
    for (std::size_t i = 0; i < offers.size(); ++i) {
      EXPECT_EQ(offers[i].capital != 0, slot == 3) << offers[i].def_id;
      if (i > 0) {
        // Equal costs are allowed next to each other; only a cheaper ship after a dearer one
        // fails.
        EXPECT_LE(offers[i - 1].cost, offers[i].cost);
      }
    }
    const std::size_t pages = page_count(offers.size());
    prev->set_pressed(true);
    update();
    EXPECT_EQ(hangar.page(), 0u);  // "< Prev" on the first page does nothing
    for (std::size_t page = 0; page < pages; ++page) {
      const std::size_t first = page * CARDS_PER_PAGE;
      // The last page holds what is left over. If a page held 3 cards, 7 offers would give pages
      // of 3, 3 and 1.
      const std::size_t count = std::min(CARDS_PER_PAGE, offers.size() - first);
      const std::vector<std::string> shown_cards = cards();
      // The sizes must match before the loop below indexes into shown_cards.
      ASSERT_EQ(shown_cards.size(), count);
      for (std::size_t k = 0; k < count; ++k) {
        const bool affordable = offers[first + k].cost <= 250000;
        // The number in a button's name is the position in the whole offer list, not on the page,
        // which is how a click on a later page can still find its offer.
        EXPECT_EQ(shown_cards[k], "Buy_" + std::to_string(first + k) + (affordable ? "|enabled" : "|disabled"));
      }
      // Next is pressed after every page, the last included, so there is one press more than there
      // are pages to move to.
      next->set_pressed(true);
      update();
    }
    EXPECT_EQ(hangar.page(), pages - 1);  // "Next >" on the last page does nothing
    click("PurchasePanel/OuterVBox/PurchaseBack");
    EXPECT_FALSE(hangar.purchase_open());
    // The panel counts as closed at once, but its node is only expected to be gone after a full
    // frame has processed the pending frees.
    frame();
    EXPECT_EQ(container->get_node_or_null("PurchasePanel"), nullptr);
    EXPECT_TRUE(shown("HangarPanel"));
  }
}

// Two Next clicks lead from slot 0 to the empty slot 2, and that slot number has to end up in the
// request.
TEST_F(HangarSceneTest, ACardsPurchaseQueuesTheBuyForTheSlotAndClosesThePanel) {
  enter();
  click("HangarPanel/VBox/Nav/NextBtn");
  click("HangarPanel/VBox/Nav/NextBtn");
  click("HangarPanel/VBox/Actions/BuyBtn");
  // Kept as a copy, because the expected request and log line are built from it after the purchase
  // has closed the panel.
  const world::ShipOffer cheapest = hangar.offers().front();
  // An offer above the funds would have a disabled button, and the rest of the test would then
  // prove nothing.
  ASSERT_LE(cheapest.cost, 250000u);
  godot::Node* first_card = at("PurchasePanel/OuterVBox/Cards/ShipCards")->get_child(0);
  first_card->get_node<Button>("Buy_0")->set_pressed(true);
  update();
  EXPECT_EQ(requests(), (std::vector<world::WorldRequest>{wr::BuyShip{cheapest.def_id, 2}}));
  EXPECT_EQ(lines_with("[Hangar] purchase clicked: ship_id='" + cheapest.def_id + "' slot=2 idx=0").size(), 1u);
  EXPECT_FALSE(hangar.purchase_open());
  EXPECT_TRUE(shown("HangarPanel"));
  EXPECT_EQ(text("HangarPanel/VBox/ShipName"), String("[ Empty ]"));  // until the reply
}

// Tests the affordability check at its edges, where signed funds meet an unsigned cost.
TEST_F(HangarSceneTest, AFundsEqualToTheCostLeaveTheCardEnabledAndOneLessDisablesIt) {
  const world::WorldRecord& record = world->record();
  const std::vector<world::ShipOffer> offers = purchase_offers(world::ship_catalog(record.defs), 0);
  const world::ShipOffer& offer = offers.front();
  const int64_t cost = static_cast<int64_t>(offer.cost);
  // Negative funds must never afford anything. Converted carelessly to unsigned, the lowest int64
  // would become 9,223,372,036,854,775,808 and seem to pay for any normal ship.
  const struct {
    int64_t funds;
    bool affordable;
  } cases[] = {{cost, true},
               {cost - 1, false},
               {std::numeric_limits<int64_t>::min(), false},
               {std::numeric_limits<int64_t>::max(), true}};
  for (const auto& c : cases) EXPECT_EQ(can_afford(c.funds, offer), c.affordable) << c.funds;
  world::ShipOffer beyond = offer;
  // The largest unsigned cost lies beyond any signed balance. Converted to signed it would become
  // -1 and look affordable.
  beyond.cost = std::numeric_limits<uint64_t>::max();
  EXPECT_FALSE(can_afford(std::numeric_limits<int64_t>::max(), beyond));
  // The title caps such a cost at the largest int64 instead of showing a negative number.
  EXPECT_NE(card_title_text(beyond).find("Cost: 9,223,372,036,854,775,807"), std::string::npos);
}

// The error reply stays in the record after it is shown, so the scene has to tell one it has
// already reported from a new one.
TEST_F(HangarSceneTest, AServerErrorIsPrintedAndShownOncePerReplyAndLeftForOtherScreens) {
  enter();
  const auto post_error = [&](const char* reason) {
    world->with_record("test", [&](world::WorldRecord& record) { world::set_last_server_error(record, reason); });
  };
  post_error("InsufficientFunds");
  // Five updates see the same unanswered error, yet it may be printed only once.
  for (int i = 0; i < 5; ++i) update();
  EXPECT_EQ(lines_with("[Hangar] server rejected request: InsufficientFunds").size(), 1u);
  EXPECT_TRUE(shown("HangarPanel/VBox/ErrorLabel"));
  EXPECT_EQ(text("HangarPanel/VBox/ErrorLabel"), String("InsufficientFunds"));
  EXPECT_EQ(world->record().pending_reply, world::PendingReply(world::pending_reply::ServerError{"InsufficientFunds"}));
  // A second error replaces the first in the record and counts as new, even though the reply was
  // never cleared in between.
  post_error("CannotSellLastShip");
  update();
  update();
  EXPECT_EQ(lines_with("[Hangar] server rejected request: CannotSellLastShip").size(), 1u);
  EXPECT_EQ(text("HangarPanel/VBox/ErrorLabel"), String("CannotSellLastShip"));
}

// The slot view must follow replies while hidden, or closing the panel would bring back outdated
// funds.
TEST_F(HangarSceneTest, AHangarReplyWhileThePurchasePanelIsOpenRedrawsTheHiddenSlotView) {
  enter();
  click("HangarPanel/VBox/Nav/NextBtn");
  click("HangarPanel/VBox/Nav/NextBtn");
  click("HangarPanel/VBox/Actions/BuyBtn");
  world->with_record("test", [](world::WorldRecord& record) {
    record.funds = 1000;
    // The funds are written by hand here, so the label can only reach $1,000 if this reply makes
    // the scene redraw from the record.
    record.pending_reply = world::pending_reply::ShipSold{1, 0, 1000};
  });
  update();
  EXPECT_TRUE(hangar.purchase_open());
  EXPECT_EQ(text("HangarPanel/VBox/FundsLabel"), String("Funds: $1,000"));
}

// Covers leaving after the player has already closed the view: leave() must cope with an empty
// container and still log its line.
TEST_F(HangarSceneTest, CloseRemovesTheSlotViewAndLeaveFreesEverything) {
  enter();
  click("HangarPanel/VBox/CloseBtn");
  frame();
  EXPECT_EQ(container->get_child_count(), 0);
  update();  // no handles left: nothing to poll
  hangar.leave(container);
  EXPECT_EQ(lines_with("[UI] Leaving hangar sub-scene").size(), 1u);
}

// Appends one card without children and one ending in a Label. The scan has to report each by
// index and carry on to the next.
TEST_F(HangarSceneTest, MalformedCardsAreReportedAndSkipped) {
  enter();
  click("HangarPanel/VBox/Nav/NextBtn");
  click("HangarPanel/VBox/Nav/NextBtn");
  click("HangarPanel/VBox/Actions/BuyBtn");
  godot::Node* row = at("PurchasePanel/OuterVBox/Cards/ShipCards");
  // The row owns the added cards, so they are freed along with it.
  row->add_child(memnew(godot::VBoxContainer));
  auto* labelled = memnew(godot::VBoxContainer);
  labelled->add_child(memnew(Label));
  row->add_child(labelled);
  update();
  // The two bad cards were appended last: with 3 real cards the row has 5 children, and the bad
  // ones are cards 3 and 4.
  const int empty_card = row->get_child_count() - 2;
  EXPECT_EQ(lines_with("[Hangar] card " + std::to_string(empty_card) + ": no children, skipping").size(), 1u);
  EXPECT_EQ(
      lines_with("[Hangar] card " + std::to_string(empty_card + 1) + ": last child is not a Button (class='Label')")
          .size(),
      1u);
  // The scan finds the row by name, so renaming it stands for a missing row while the panel is
  // still open.
  row->set_name("Elsewhere");
  update();
  EXPECT_EQ(lines_with("[Hangar] purchase scan: ShipCards HBox not found in container").size(), 1u);
}

// The sign does not count towards a group, so -1234 gives "-1,234", and 100 gets no leading comma.
// The lowest int64 has no positive counterpart in 64 signed bits, so plain negation cannot be used
// to format it.
TEST(FormatThousands, GroupsDigitsInThreesUpToTheSixtyFourBitLimits) {
  const struct {
    int64_t value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {5, "5"},
      {-5, "-5"},
      {100, "100"},
      {999, "999"},
      {1000, "1,000"},
      {-1234, "-1,234"},
      {1234567, "1,234,567"},
      {1000000, "1,000,000"},
      {std::numeric_limits<int64_t>::max(), "9,223,372,036,854,775,807"},
      {std::numeric_limits<int64_t>::min(), "-9,223,372,036,854,775,808"},
  };
  for (const auto& c : cases) EXPECT_EQ(format_thousands(c.value), String(c.text)) << c.value;
}

// Exact halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4, 100.5 gives 100, 0.5 gives 0
// and 1.5 gives 2. Rounding halves up would give 3, 101 and 1 for the first, third and fourth.
TEST(HangarTexts, CardStatsRoundEachFigureToTheNearestWholeNumberTiesToEven) {
  world::ShipOffer offer;
  offer.name = "Hornet";
  offer.cost = 12500;
  offer.hard_points = 2;
  // The rotation is held in radians per second and shown in degrees.
  offer.rotation = 1.0f;  // 57.29578 deg/s
  offer.max_speed = 2.5f;
  offer.aft_speed = 3.5f;
  offer.acceleration = 10.49f;
  offer.max_structure = 100.5f;
  offer.max_cargo = 12;
  offer.turrets = 1;
  offer.top_weapon = "Laser";
  offer.max_shield = 0.5f;
  offer.max_energy = 1.5f;
  offer.max_charge_rate = 99.51f;
  EXPECT_EQ(card_title_text(offer), "Hornet\nCost: 12,500");
  EXPECT_EQ(card_stats_text(offer),
            "Hard Points: 2\nRotation: 57 deg/s\nMax Speed: 2/sec\nAft. Speed: 4/sec\nAcceleration: 10/sec\n"
            "Max Structure: 100\nMax Cargo: 12\nTurrets: 1\nTop Weapon: Laser\nMax Shield: 0\nMax Energy: 2\n"
            "Max Charge Rate: 100");
  // The value line comes from the first argument, not from the offer's cost; the other figures
  // follow the same rounding as the card.
  EXPECT_EQ(slot_stats_text(12500, offer), "Value: $12,500\nStructure: 100\nShield: 0\nGuns: 2 | Turrets: 1");
  EXPECT_EQ(funds_text(12500), "Funds: $12,500");
}

// The factories return buttons without a parent, so whoever calls them must add them to a tree or
// delete them.
TEST(ScreenControls, MadeButtonsAreTogglesThatAreNotAddedAnywhere) {
  // This test has no UI fixture, so it marks the main thread itself before creating any nodes.
  godot::internal::set_main_thread();
  Button* toggle = make_toggle_button("Ships");
  EXPECT_EQ(toggle->get_text(), String("Ships"));
  EXPECT_TRUE(toggle->is_toggle_mode());
  EXPECT_EQ(toggle->get_parent(), nullptr);
  Button* named = make_button("Buy Ship", "BuyBtn");
  EXPECT_EQ(named->get_name().str(), "BuyBtn");
  EXPECT_TRUE(named->is_toggle_mode());
  named->set_pressed(true);
  EXPECT_TRUE(named->is_pressed());  // a click stays pressed until released in code
  // Neither button was given a parent, so the test has to free both.
  memdelete(toggle);
  memdelete(named);
}

}  // namespace
}  // namespace kest::client::ui
