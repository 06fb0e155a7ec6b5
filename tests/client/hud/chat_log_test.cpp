/*
 * Feeds lines to a chat log widget in a running scene tree and checks where they end up: as a
 * message at the game bridge or as a local row in the widget's table. Stub nodes under the root
 * act as player lookup and bridge; the bridge notes what it receives in sent, and rows reads the
 * table back as BBCode. A log needs its child nodes before it enters the tree. Where a test names
 * its widget log, that hides the fixture's captured engine log, then reached as this->log.
 */
#include "client/hud/chat_log.h"

#include <cmath>
#include <string>
#include <vector>

#include "client/hud/chat_command.h"
#include "engine/gui/line_edit.h"
#include "engine/gui/rich_text_label.h"
#include "hud_fixture.h"

namespace kest::client::hud {
namespace {

using godot::Color;
using godot::LineEdit;
using godot::RichTextLabel;
using godot::String;

// Stands in for the world's player registry lookup.
class ChatWorldStub : public godot::Node {
  GDCLASS(ChatWorldStub, godot::Node)

 public:
  int64_t player_id_by_name(const String& name) const { return name.str() == "Bob" ? 42 : -1; }

 protected:
  static void _bind_methods() {
    godot::ClassDB::bind_method(D_METHOD("player_id_by_name", "name"), &ChatWorldStub::player_id_by_name);
  }
};

// Records what reaches the game bridge.
class ChatBridgeStub : public godot::Node {
  GDCLASS(ChatBridgeStub, godot::Node)

 public:
  // One entry per call, in call order: channel, target id if private, then text, as in
  // "private:42:hello  there".
  std::vector<std::string> sent;
  void send_chat_global(const String& message) { sent.push_back("global:" + message.str()); }
  void send_chat_team(const String& message) { sent.push_back("team:" + message.str()); }
  void send_chat_squad(const String& message) { sent.push_back("squad:" + message.str()); }
  void send_chat_private(int64_t target_id, const String& message) {
    sent.push_back("private:" + std::to_string(target_id) + ":" + message.str());
  }

 protected:
  static void _bind_methods() {
    godot::ClassDB::bind_method(D_METHOD("send_chat_global", "message"), &ChatBridgeStub::send_chat_global);
    godot::ClassDB::bind_method(D_METHOD("send_chat_team", "message"), &ChatBridgeStub::send_chat_team);
    godot::ClassDB::bind_method(D_METHOD("send_chat_squad", "message"), &ChatBridgeStub::send_chat_squad);
    godot::ClassDB::bind_method(D_METHOD("send_chat_private", "target_id", "message"),
                                &ChatBridgeStub::send_chat_private);
  }
};

class ChatLogTest : public testing::HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    // SetUp runs before every test while registered classes outlast one, so a later test would
    // otherwise register them twice.
    if (!godot::ClassDB::class_exists("ChatWorldStub")) {
      godot::ClassDB::register_class<ChatWorldStub>();
      godot::ClassDB::register_class<ChatBridgeStub>();
    }
  }
  void add_autoloads(bool world = true, bool bridge = true) {
    if (world) named<ChatWorldStub>("World", root);
    if (bridge) this->bridge = named<ChatBridgeStub>("GameBridge", root);
  }
  KestChatLog* make_log(bool with_input = true, bool with_content = true) {
    auto* log = memnew(KestChatLog);
    log->set_name("ChatLog");
    if (with_input) unique<LineEdit>(log, "Input");
    if (with_content) unique<RichTextLabel>(log, "Content")->set_use_bbcode(true);
    return log;
  }
  KestChatLog* ready_log() {
    KestChatLog* log = make_log();
    root->add_child(log);
    return log;
  }
  LineEdit* input(KestChatLog* log) { return log->get_node<LineEdit>("%Input"); }
  // The rows after the table opener.
  std::string rows(KestChatLog* log) {
    const std::string all = log->get_node<RichTextLabel>("%Content")->get_displayed_bbcode().str();
    // Searching backwards from position 0 can match at the very front and nowhere else, so this is
    // a prefix test.
    EXPECT_EQ(all.rfind("[table=2]\n", 0), 0u) << all;
    return all.substr(std::string("[table=2]\n").size());
  }
  void submit(KestChatLog* log, const char* line) {
    log->start_input();
    input(log)->type_text(line);
    input(log)->press_enter();
  }

  ChatBridgeStub* bridge = nullptr;
};

// A whole host row is this opening, the message and CELL_END, which closes the bold, colour and
// cell tags left open here.
constexpr const char* RED_BOLD_HOST = "[cell][color=#FF0000][b]HOST:[/b][/color][/cell][cell][color=#FF0000][b]";
constexpr const char* CELL_END = "[/b][/color][/cell]\n";

TEST_F(ChatLogTest, ReadyWiresTheInputAndStartsAnEmptyTable) {
  KestChatLog* log = ready_log();
  EXPECT_EQ(input(log)->get_connection_count("text_submitted"), 1);
  EXPECT_EQ(input(log)->get_connection_count("editing_toggled"), 1);
  EXPECT_EQ(rows(log), "");
}

TEST_F(ChatLogTest, SubmittedLinesBecomeChatOrLocalRows) {
  struct Case {
    const char* line;
    std::vector<std::string> sent;
    std::string rows;
  };
  const Case cases[] = {
      {"   ", {}, ""},
      {"/W Bob   hello  there", {"private:42:hello  there"}, ""},
      {"/w bob", {}, std::string(RED_BOLD_HOST) + "Usage: /w <player_name> <message>" + CELL_END},
      {"/w", {"global:/w"}, ""},
      {"/team", {"global:/team"}, ""},
      {" /TEAM  go left ", {"team:go left"}, ""},
      {"/Squad regroup", {"squad:regroup"}, ""},
      {"/w  bob hi", {}, std::string(RED_BOLD_HOST) + "No player named '' is online." + CELL_END},
      {"/w Nobody hi", {}, std::string(RED_BOLD_HOST) + "No player named 'Nobody' is online." + CELL_END},
      {"/help", {"global:/help"}, ""},
      {"/*ARENA hello",
       {},
       "[cell][color=#FF00FF][b]HOST:[/b][/color][/cell][cell][color=#FF00FF][b]hello[/b][/color][/cell]\n"},
      {"gg all", {"global:gg all"}, ""},
  };
  add_autoloads();
  KestChatLog* log = ready_log();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The cases share one log and one bridge, so both are emptied first. Lowering the flag makes
    // the later check prove that this very line raised it.
    bridge->sent.clear();
    log->clear_messages();
    log->set_unfocused_last_frame(false);
    submit(log, c.line);
    EXPECT_EQ(bridge->sent, c.sent);
    EXPECT_EQ(rows(log), c.rows);
    EXPECT_TRUE(log->get_unfocused_last_frame());
    EXPECT_FALSE(log->is_chat_focused());
    EXPECT_EQ(input(log)->get_text(), String());
  }
}

TEST_F(ChatLogTest, RowsEscapeSenderAndMessage) {
  KestChatLog* log = ready_log();
  // Calling by name also exercises the bound methods; the last argument picks bold. Half intensity
  // is 0.5 * 255 = 127.5, cut to 127, or 7F. Each opening bracket becomes [lb], so the markup
  // stays text.
  log->call("add_message", "[b]Eve[/b]", "see [b]this[/b]", Color(1.0f, 0.5f, 0.0f), false);
  log->call("add_line", "plain", Color(0, 1, 0), true);
  EXPECT_EQ(
      rows(log),
      "[cell][color=#FF7F00][lb]b]Eve[lb]/b]:[/color][/cell][cell][color=#FF7F00]see [lb]b]this[lb]/b][/color][/cell]\n"
      "[cell][color=#00FF00][b]HOST:[/b][/color][/cell][cell][color=#00FF00][b]plain[/b][/color][/cell]\n");
}

TEST_F(ChatLogTest, ColourTextsTruncateAndHoldChannelsInRange) {
  EXPECT_EQ(chat_color_text(Color(1.0f, 0.5f, 0.0f)), "#FF7F00");
  // 0.68 * 255 = 173.4 gives 173, or AD. In the next line -0.5 is held at 0, 2.0 at 255, NaN
  // counts as 0 and alpha is left out.
  EXPECT_EQ(chat_color_text(Color(0.68f, 0.68f, 0.68f)), "#ADADAD");
  EXPECT_EQ(chat_color_text(Color(-0.5f, 2.0f, std::nanf(""), 0.0f)), "#00FF00");
}

TEST_F(ChatLogTest, OutsideTheTreeOrWithoutContentNothingIsAdded) {
  KestChatLog* loose = make_log();
  loose->add_message("A", "b", Color(1, 1, 1), false);
  EXPECT_EQ(loose->get_node<RichTextLabel>("%Content")->get_displayed_bbcode(), String());
  // This log was never added to the tree, so the tree will not free it.
  memdelete(loose);

  KestChatLog* no_content = make_log(true, false);
  root->add_child(no_content);
  no_content->call("add_message", "A", "b", Color(1, 1, 1), false);
  no_content->call("clear_messages");
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(ChatLogTest, TheInputHandshakeRaisesUnfocusedOnEveryClose) {
  KestChatLog* chat = ready_log();
  chat->start_input();
  EXPECT_TRUE(chat->is_chat_focused());
  EXPECT_TRUE(input(chat)->is_editing());
  EXPECT_FALSE(chat->get_unfocused_last_frame());  // entering edit mode reached no handler

  // Emitted by hand, since a value of true must not be taken for a close.
  input(chat)->emit_signal("editing_toggled", true);
  EXPECT_TRUE(chat->is_chat_focused());
  input(chat)->type_text("half typed");
  input(chat)->press_escape();
  EXPECT_TRUE(chat->get_unfocused_last_frame());
  EXPECT_EQ(input(chat)->get_text(), String());
  EXPECT_FALSE(chat->is_chat_focused());

  // Lowered by hand so that the next close has to raise it again.
  chat->set("unfocused_last_frame", false);
  chat->start_input();
  input(chat)->release_focus();  // losing focus ends editing too
  EXPECT_TRUE(bool(chat->get("unfocused_last_frame")));
}

TEST_F(ChatLogTest, WithoutTheAutoloadsLinesAreDroppedOrNotFound) {
  add_autoloads(false, false);
  KestChatLog* log = ready_log();
  submit(log, "hello");
  EXPECT_EQ(rows(log), "");
  submit(log, "/w Bob hi");
  // Without a world the lookup ends the same way as for an unknown name, even for Bob.
  EXPECT_EQ(rows(log), std::string(RED_BOLD_HOST) + "No player named 'Bob' is online." + CELL_END);
  EXPECT_TRUE(this->log.lines().empty());
}

TEST_F(ChatLogTest, WithoutTheInputTheLogStillClearsAndNothingFocuses) {
  KestChatLog* chat = make_log(false, true);
  root->add_child(chat);
  EXPECT_EQ(rows(chat), "");
  chat->start_input();
  EXPECT_FALSE(chat->is_chat_focused());
  // There is no input to emit the signal, so the handler is called directly; the flag has to stay
  // down.
  chat->_on_cancelled(false);
  EXPECT_FALSE(chat->get_unfocused_last_frame());
}

TEST_F(ChatLogTest, ClearingEmptiesTheLogEvenWhenItsTextIsUnchanged) {
  KestChatLog* chat = ready_log();
  chat->add_line("one", Color(1, 1, 1), false);
  chat->clear_messages();
  // rows still expects the table opener, so clearing leaves an open, empty table for later rows.
  EXPECT_EQ(rows(chat), "");
}

TEST_F(ChatLogTest, AFloodKeepsTheNewestRowsWithinTheBound) {
  KestChatLog* chat = ready_log();
  // Numbers 0 to MAX_ROWS go in, one more than the bound; crossing it drops TRIMMED_ROWS of the
  // oldest rows at once rather than a single one.
  for (std::size_t i = 0; i < KestChatLog::MAX_ROWS + 1; ++i)
    chat->add_line(String(std::to_string(i)), Color(1, 1, 1), false);
  const std::string shown = rows(chat);
  std::size_t count = 0;
  for (std::size_t at = shown.find("HOST:"); at != std::string::npos; at = shown.find("HOST:", at + 1)) ++count;
  EXPECT_EQ(count, KestChatLog::MAX_ROWS + 1 - KestChatLog::TRIMMED_ROWS);
  // The colour tags pin the whole message, as a bare 99 would also be found in 199. Row 99 is gone
  // while row 100 is still there.
  EXPECT_EQ(shown.find("[color=#FFFFFF]99[/color]"), std::string::npos);
  EXPECT_NE(shown.find("[color=#FFFFFF]100[/color]"), std::string::npos);
  EXPECT_NE(shown.find("[color=#FFFFFF]400[/color]"), std::string::npos);
  chat->add_line("next", Color(1, 1, 1), false);
  EXPECT_NE(rows(chat).find("next"), std::string::npos);
}

}  // namespace
}  // namespace kest::client::hud
