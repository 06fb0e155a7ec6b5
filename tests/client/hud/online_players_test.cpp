/*
 * Checks the text a player list builds from entries keyed by player name. Updates, removals and
 * clearing change only the stored entries, and the text follows when refresh_display runs while
 * the list is in the tree. Entering the tree draws the text once, which is why the header is there
 * before any refresh.
 */
#include "client/hud/online_players.h"

#include "hud_fixture.h"

namespace kest::client::hud {
namespace {

using godot::Dictionary;
using godot::String;

Dictionary entry(int64_t team, int64_t score, int64_t bounty = 0, int64_t kills = 0, int64_t deaths = 0) {
  Dictionary d;
  d.set("team", team);
  d.set("score", score);
  d.set("bounty", bounty);
  d.set("kills", kills);
  d.set("deaths", deaths);
  return d;
}

class OnlinePlayersTest : public testing::HudTest {
 protected:
  KestOnlinePlayers* make_list() {
    auto* list = named<KestOnlinePlayers>("OnlinePlayers", root);
    return list;
  }
};

TEST_F(OnlinePlayersTest, AnEmptyListShowsTheHeaderAndABlankLine) {
  KestOnlinePlayers* list = make_list();
  // The header ends in two newlines and the whole text in one more, so an empty list shows three
  // in a row.
  EXPECT_EQ(list->get_text(), String("Online System Players: 0\n\n\n"));
}

TEST_F(OnlinePlayersTest, EntriesRenderInInsertionOrderWithScaledScores) {
  KestOnlinePlayers* list = make_list();
  // The expected scores match a division by 50 cut toward zero: -149 gives -2, 49 gives 0 and,
  // further down, 150 gives 3.
  list->call("update_or_insert_player", "Ann", entry(1, 149, 5, 2, 3));
  list->call("update_or_insert_player", "Bob", entry(2, -149, -7, 0, 1));
  list->call("update_or_insert_player", "ann", entry(0, 49));
  // Updating an existing name keeps its place at the top and replaces the 149. Names are
  // case-sensitive, so "ann" remains a third player.
  list->call("update_or_insert_player", "Ann", entry(1, 49, 5, 2, 3));
  list->call("refresh_display");
  EXPECT_EQ(list->get_text(), String("Online System Players: 3\n\n"
                                     "Ann T: 1\n SCORE: 0 BTY: 5\n K: 2. D: 3\n\n"
                                     "Bob T: 2\n SCORE: -2 BTY: -7\n K: 0. D: 1\n\n"
                                     "ann T: 0\n SCORE: 0 BTY: 0\n K: 0. D: 0\n\n"
                                     "\n"));
  list->call("remove_player", "Ann");
  list->call("remove_player", "Nobody");
  // Ann was removed first, so she now goes in at the end and Bob follows the header directly.
  // Removing the unknown "Nobody" changes nothing.
  list->call("update_or_insert_player", "Ann", entry(1, 150));
  list->call("refresh_display");
  EXPECT_EQ(list->get_text().str().find("Bob"), std::string("Online System Players: 3\n\n").size());
  EXPECT_NE(list->get_text().str().find("Ann T: 1\n SCORE: 3"), std::string::npos);
}

TEST_F(OnlinePlayersTest, ChangesShowOnlyAtTheNextRefresh) {
  KestOnlinePlayers* list = make_list();
  list->call("update_or_insert_player", "Ann", entry(1, 0));
  list->call("clear");
  list->call("remove_player", "Ann");
  EXPECT_EQ(list->get_text(), String("Online System Players: 0\n\n\n"));
  list->call("update_or_insert_player", "Ann", entry(1, 0));
  EXPECT_EQ(list->get_text(), String("Online System Players: 0\n\n\n"));
}

TEST_F(OnlinePlayersTest, OutsideTheTreeTheTextIsKept) {
  auto* list = memnew(KestOnlinePlayers);
  list->update_or_insert_player("Ann", entry(1, 0));
  list->call("refresh_display");
  EXPECT_EQ(list->get_text(), String());
  // This list was never given a parent, so the test has to free it.
  memdelete(list);
}

TEST_F(OnlinePlayersTest, AnUnreadableEntryFailsTheRefreshAndKeepsTheText) {
  KestOnlinePlayers* list = make_list();
  Dictionary floats = entry(1, 0);
  floats.set("score", 1.5);
  Dictionary missing;
  missing.set("team", 1);
  // Three ways to be unreadable: a score that is a float, a dictionary without most of its keys,
  // and a value that is no dictionary.
  for (const godot::Variant& bad : {godot::Variant(floats), godot::Variant(missing), godot::Variant(7)}) {
    list->entries().clear();
    list->entries().set("Ann", bad);
    log.clear();
    list->call("refresh_display");
    // The header would count 1 if part of the new text had been written, so the 0 shows that the
    // old text stayed whole.
    EXPECT_EQ(list->get_text(), String("Online System Players: 0\n\n\n"));
    EXPECT_EQ(log.count(godot::LogKind::ERROR), 1u);
  }
}

TEST_F(OnlinePlayersTest, NamesCannotInjectMarkupWhenTheLabelReadsIt) {
  KestOnlinePlayers* list = make_list();
  list->set_use_bbcode(true);
  list->update_or_insert_player("[b]Big[/b]", entry(1, 0));
  list->refresh_display();
  // With markup on, each "[" of a name is written as "[lb]" and the label prints the tag instead
  // of obeying it.
  EXPECT_NE(list->get_text().str().find("[lb]b]Big[lb]/b] T: 1"), std::string::npos);
}

}  // namespace
}  // namespace kest::client::hud
