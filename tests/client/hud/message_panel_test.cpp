/*
 * Drives a message panel that picks one of four style resources from an integer type, and a server
 * message node that hands title, text, type and footer data to its child nodes. The fixture
 * registers the style factories before a test and takes them back afterwards, so a test may remove
 * or replace one. Most steps go through call or set, where arguments arrive as variants, and the
 * results are read back as style paths, label texts and log lines. The server message fixture
 * builds on the panel fixture and so shares its styles and helpers.
 */
#include "client/hud/message_panel.h"

#include <limits>

#include "client/hud/server_message.h"
#include "engine/gui/label.h"
#include "engine/gui/rich_text_label.h"
#include "engine/resources/resource_loader.h"
#include "engine/resources/style_box.h"
#include "hud_fixture.h"
#include "project/scenes/hud_resources.h"

namespace kest::client::hud {
namespace {

using godot::Ref;
using godot::ResourceLoader;
using godot::String;

constexpr const char* MESSAGE = "res://resources/art/ui/panel_message_ui.tres";
constexpr const char* NOTICE = "res://resources/art/ui/panel_notice_ui.tres";
constexpr const char* WARNING = "res://resources/art/ui/panel_warning_ui.tres";
constexpr const char* ERROR = "res://resources/art/ui/panel_error_ui.tres";

class MessagePanelTest : public testing::HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    kest::project::register_hud_resources();
  }
  void TearDown() override {
    // The loader is a singleton that outlives the test, so a factory left here would leak into the
    // next one. The loop also covers a path the test has already unregistered itself.
    for (const char* path : {MESSAGE, NOTICE, WARNING, ERROR})
      ResourceLoader::get_singleton()->unregister_factory(path);
  }
  // The path of the panel's style override, or "" without one.
  static std::string style_of(const godot::Control* panel) {
    const Ref<godot::StyleBox> style = panel->get_theme_stylebox("panel");
    return style.is_valid() ? style->get_path().str() : "";
  }
};

TEST_F(MessagePanelTest, EachMessageTypeShowsItsStyle) {
  auto* panel = named<KestMessagePanel>("MessageBody", root);
  EXPECT_EQ(style_of(panel), MESSAGE);
  // Types 1 to 3 have their own style, and numbers outside 0 to 3, such as 7 and -1, fall back to
  // the error style. Type 0 comes last so that the panel has to change back from ERROR to MESSAGE.
  const std::pair<int, const char*> cases[] = {{1, NOTICE}, {2, WARNING}, {3, ERROR},
                                               {7, ERROR},  {-1, ERROR},  {0, MESSAGE}};
  for (const auto& [type, path] : cases) {
    panel->call("set_message_type", type);
    EXPECT_EQ(style_of(panel), path) << type;
  }
  // Writing the property must have the same effect as the method: the panel stands at type 0 here
  // and has to move to WARNING.
  panel->set("message_type", 2);
  EXPECT_EQ(style_of(panel), WARNING);
  EXPECT_EQ(int64_t(panel->get("message_type")), 2);
}

TEST_F(MessagePanelTest, AMissingStyleKeepsTheCurrentOne) {
  auto* panel = named<KestMessagePanel>("MessageBody", root);
  ResourceLoader::get_singleton()->unregister_factory(WARNING);
  // Removing the factory is not enough, because a style loaded earlier could still be served from
  // the cache.
  ResourceLoader::get_singleton()->clear_cache();
  panel->call("set_message_type", 2);
  // The type is stored even though its style could not be loaded, so number and picture differ
  // from here on.
  EXPECT_EQ(panel->get_message_type(), 2);
  EXPECT_EQ(style_of(panel), MESSAGE);
}

TEST_F(MessagePanelTest, AStyleOfAnotherKindIsABrokenContract) {
  auto* panel = named<KestMessagePanel>("MessageBody", root);
  // A StyleBoxFlat is a StyleBox but not a StyleBoxTexture, so loading succeeds and only the
  // panel's own check of the kind can reject it.
  ResourceLoader::get_singleton()->register_factory(NOTICE,
                                                    [] { return Ref<godot::Resource>(memnew(godot::StyleBoxFlat)); });
  panel->call("set_message_type", 1);
  EXPECT_TRUE(log.contains(godot::LogKind::ERROR, "expected a StyleBoxTexture"));
  EXPECT_EQ(style_of(panel), MESSAGE);
}

TEST_F(MessagePanelTest, ATypeOutsideThe32BitRangeIsRefused) {
  auto* panel = named<KestMessagePanel>("MessageBody", root);
  // Cut down to 32 bits this value would become -1, which selects the error style. Type 0 and the
  // MESSAGE style show that the call was refused instead.
  panel->call("set_message_type", std::numeric_limits<int64_t>::max());
  EXPECT_EQ(panel->get_message_type(), 0);
  EXPECT_EQ(style_of(panel), MESSAGE);
}

class ServerMessageTest : public MessagePanelTest {
 protected:
  // The scene's nodes; `skip` names one left out, `plain_body` makes the body a plain PanelContainer.
  KestServerMessage* make_message(std::string_view skip = {}, bool plain_body = false) {
    auto* message = memnew(KestServerMessage);
    message->set_name("ServerMessage");
    if (skip != "MessageTitle") unique<godot::RichTextLabel>(message, "MessageTitle");
    if (skip != "MessageText") unique<godot::RichTextLabel>(message, "MessageText");
    if (skip != "MessageBody") {
      if (plain_body) {
        unique<godot::PanelContainer>(message, "MessageBody");
      } else {
        unique<KestMessagePanel>(message, "MessageBody");
      }
    }
    unique<godot::Label>(message, "FooterVersion");
    unique<godot::Label>(message, "FooterCopyright");
    // The children are attached first, so they can already be found by name when the message
    // enters the tree.
    root->add_child(message);
    return message;
  }
  static std::string text(KestServerMessage* message, const char* path) {
    return message->get_node<godot::RichTextLabel>(godot::NodePath(path))->get_text().str();
  }
};

TEST_F(ServerMessageTest, SetMessageFillsTextsAndStylesThePanel) {
  KestServerMessage* message = make_message();
  message->call("set_message", "Maintenance", "Back soon", 1);
  EXPECT_EQ(text(message, "%MessageTitle"), "Maintenance");
  EXPECT_EQ(text(message, "%MessageText"), "Back soon");
  EXPECT_EQ(style_of(message->get_node<godot::Control>("%MessageBody")), NOTICE);
  // Type 9 is unknown and gives the error style. Each "[" of the text becomes "[lb]", so the two
  // tags turn into plain characters, while the "]" signs stay as they are.
  message->call("set_message", "Down", "[color=red]now[/color]", 9);
  EXPECT_EQ(text(message, "%MessageTitle"), "Down");
  EXPECT_EQ(text(message, "%MessageText"), "[lb]color=red]now[lb]/color]");
  EXPECT_EQ(style_of(message->get_node<godot::Control>("%MessageBody")), ERROR);
  EXPECT_EQ(message->get_node<godot::Label>("%FooterVersion")->get_text(), String());
}

TEST_F(ServerMessageTest, MenuDataSetsOnlyTheFooter) {
  KestServerMessage* message = make_message();
  message->hide();
  message->call("set_menu_data", "v0.1", "(c) Kest");
  EXPECT_EQ(message->get_node<godot::Label>("%FooterVersion")->get_text(), String("v0.1"));
  EXPECT_EQ(message->get_node<godot::Label>("%FooterCopyright")->get_text(), String("(c) Kest"));
  EXPECT_EQ(text(message, "%MessageTitle"), "");
  // The node was hidden above, and a new message must not bring it back into view.
  message->call("set_message", "Hi", "there", 0);
  EXPECT_FALSE(message->is_visible());
}

TEST_F(ServerMessageTest, AMissingNodeStopsTheCallAndKeepsWhatWasDone) {
  KestServerMessage* no_text = make_message("MessageText");
  no_text->call("set_message", "Title", "Text", 2);
  // The title is written before the text node is looked up, so it stays. The type would be passed
  // on after that, so the body keeps the MESSAGE style.
  EXPECT_EQ(text(no_text, "%MessageTitle"), "Title");
  EXPECT_TRUE(log.contains(godot::LogKind::ERROR, "expected a RichTextLabel at \"%MessageText\""));
  EXPECT_EQ(style_of(no_text->get_node<godot::Control>("%MessageBody")), MESSAGE);

  log.clear();
  // The first message is still a child of root, so it gives up its name before a second
  // "ServerMessage" is added beside it.
  no_text->set_name("Gone");
  KestServerMessage* no_body = make_message("MessageBody");
  no_body->call("set_message", "Title", "Text", 2);
  EXPECT_EQ(text(no_body, "%MessageText"), "Text");
  EXPECT_TRUE(log.contains(godot::LogKind::ERROR, "expected a PanelContainer at \"%MessageBody\""));
}

TEST_F(ServerMessageTest, APlainBodyIgnoresTheMessageType) {
  KestServerMessage* message = make_message({}, true);
  message->call("set_message", "Title", "Text", 2);
  EXPECT_EQ(text(message, "%MessageText"), "Text");
  // A plain PanelContainer is an accepted body: type 2 has no effect on it and nothing is logged.
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace kest::client::hud
