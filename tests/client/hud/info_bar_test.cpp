/*
 * Checks the texts and colours an info bar gives its Left, Center and Right labels. Latency, in
 * seconds, feeds Left, the frame rate Right, and the traffic block Center. Inside the tree a
 * setter shows its value at once, and before that it waits for ready, while a write through
 * fields() stays unseen until update_display. Center may be missing without a word; Left and Right
 * are required, and the bar stops with an error at the one it cannot find.
 */
#include "client/hud/info_bar.h"

#include "engine/gui/label.h"
#include "hud_fixture.h"

namespace kest::client::hud {
namespace {

using godot::Color;
using godot::Label;
using godot::String;

class InfoBarTest : public testing::HudTest {
 protected:
  KestInfoBar* make_bar(std::string_view skip = {}) {
    auto* bar = memnew(KestInfoBar);
    bar->set_name("InfoBar");
    for (const char* name : {"Left", "Center", "Right"}) {
      // An empty skip matches no name, so all three labels are made.
      if (skip != name) unique<Label>(bar, name);
    }
    return bar;
  }
  std::string text(KestInfoBar* bar, const char* name) {
    return bar->get_node<Label>(godot::NodePath(String(std::string("%") + name)))->get_text().str();
  }
  Color color(KestInfoBar* bar, const char* name) {
    return bar->get_node<Label>(godot::NodePath(String(std::string("%") + name)))
        ->get_theme_color("font_color", Color());
  }
};

TEST_F(InfoBarTest, AReadiedBarShowsItsDefaultsInWhite) {
  KestInfoBar* bar = make_bar();
  root->add_child(bar);
  EXPECT_EQ(text(bar, "Left"), std::string("Ping: 13.0 ms Current"));
  EXPECT_EQ(text(bar, "Right"), std::string("FPS: 120"));
  EXPECT_EQ(text(bar, "Center"),
            std::string("Rx: 0 pkt/s 0.0 kbps | Tx: 0 pkt/s 0.0 kbps | Flush: 0/s (0.0 msg/flush)"));
  for (const char* name : {"Left", "Center", "Right"}) EXPECT_EQ(color(bar, name), Color(1, 1, 1, 1));
}

TEST_F(InfoBarTest, NumbersRoundFromTheirExactValue) {
  KestInfoBar* bar = make_bar();
  root->add_child(bar);
  bar->set("latency", 0.0456);
  // Latency is held in seconds: 0.0456 * 1000 = 45.6 ms.
  EXPECT_EQ(text(bar, "Left"), std::string("Ping: 45.6 ms Current"));
  bar->call("set_latency", 0.0);
  EXPECT_EQ(text(bar, "Left"), std::string("Ping: 0.0 ms Current"));
  // Halves go to the even neighbour: 60.5 down to 60, 61.5 up to 62 and 59.5 up to 60.
  const std::pair<double, const char*> rates[] = {{60.5, "FPS: 60"}, {61.5, "FPS: 62"}, {59.5, "FPS: 60"}};
  for (const auto& [rate, shown] : rates) {
    bar->call("set_frame_rate", rate);
    EXPECT_EQ(text(bar, "Right"), std::string(shown));
  }
}

TEST_F(InfoBarTest, TheTrafficBlockShowsAtTheNextRefresh) {
  KestInfoBar* bar = make_bar();
  root->add_child(bar);
  // The two kbps figures come first, then packets and flushes, then messages per flush. Ties go to
  // even: 5.25 shows 5.2, 30.5 shows 30 and 9.5 shows 10.
  bar->fields().traffic = TrafficRates{12.34f, 5.25f, 30.5f, 20.0f, 9.5f, 1.25f};
  EXPECT_EQ(text(bar, "Center"),
            std::string("Rx: 0 pkt/s 0.0 kbps | Tx: 0 pkt/s 0.0 kbps | Flush: 0/s (0.0 msg/flush)"));
  bar->update_display();
  EXPECT_EQ(text(bar, "Center"),
            std::string("Rx: 30 pkt/s 12.3 kbps | Tx: 20 pkt/s 5.2 kbps | Flush: 10/s (1.2 msg/flush)"));
  bar->fields().traffic.tx_batch_avg = 1.35f;
  bar->update_display();
  EXPECT_EQ(text(bar, "Center"),
            std::string("Rx: 30 pkt/s 12.3 kbps | Tx: 20 pkt/s 5.2 kbps | Flush: 10/s (1.4 msg/flush)"));
}

TEST_F(InfoBarTest, ColourAndTextsChangeIndependently) {
  KestInfoBar* bar = make_bar();
  root->add_child(bar);
  bar->call("set_text_color", Color(1, 0, 0, 1));
  for (const char* name : {"Left", "Center", "Right"}) EXPECT_EQ(color(bar, name), Color(1, 0, 0, 1));
  EXPECT_EQ(text(bar, "Right"), std::string("FPS: 120"));
  // Text and colour are both changed behind the bar's back; set_latency must then replace the text
  // and leave the blue override, which shows that it does not recolour.
  bar->get_node<Label>("%Left")->set_text("stale");
  bar->get_node<Label>("%Left")->set("theme_override_colors/font_color", Color(0, 0, 1, 1));
  bar->call("set_latency", 0.02);
  EXPECT_EQ(text(bar, "Left"), std::string("Ping: 20.0 ms Current"));
  EXPECT_EQ(color(bar, "Left"), Color(0, 0, 1, 1));
}

TEST_F(InfoBarTest, WithoutTheCentreLabelTheOthersUpdateSilently) {
  KestInfoBar* bar = make_bar("Center");
  root->add_child(bar);
  bar->call("set_frame_rate", 30.0);
  bar->call("set_text_color", Color(0, 1, 0, 1));
  EXPECT_EQ(text(bar, "Right"), std::string("FPS: 30"));
  EXPECT_EQ(color(bar, "Left"), Color(0, 1, 0, 1));
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(InfoBarTest, AMissingRequiredLabelIsReportedAndWhatWasDoneStays) {
  KestInfoBar* no_left = make_bar("Left");
  root->add_child(no_left);
  EXPECT_TRUE(log.contains(godot::LogKind::ERROR, "expected a Label at \"%Left\""));
  EXPECT_EQ(text(no_left, "Center"), "");  // stopped before it

  // Emptied so that the next error can only come from the second bar.
  log.clear();
  KestInfoBar* no_right = make_bar("Right");
  // The first bar is still under the root with the name InfoBar.
  no_right->set_name("Other");
  root->add_child(no_right);
  EXPECT_TRUE(log.contains(godot::LogKind::ERROR, "expected a Label at \"%Right\""));
  EXPECT_EQ(color(no_right, "Left"), Color(1, 1, 1, 1));  // recoloured before the stop
  // Left and Center come before Right, so both texts are written although the last label is
  // missing.
  no_right->call("update_display");
  EXPECT_EQ(text(no_right, "Left"), std::string("Ping: 13.0 ms Current"));
  EXPECT_NE(text(no_right, "Center"), "");
}

TEST_F(InfoBarTest, SettersBeforeTheTreeTakeEffectAtReady) {
  KestInfoBar* bar = make_bar();
  bar->call("set_frame_rate", 75.0);
  // Stored but not shown, as the bar is not in the tree yet.
  EXPECT_EQ(text(bar, "Right"), std::string());
  root->add_child(bar);
  EXPECT_EQ(text(bar, "Right"), std::string("FPS: 75"));
}

}  // namespace
}  // namespace kest::client::hud
