/*
 * Covers the lists and single slots in which a WorldRecord holds requests, chat, notices and
 * replies until someone collects them. Writers push or queue, and a take or drain hands the
 * content over and leaves the place empty, so each item is delivered once.
 */
#include "client/world/requests.h"

#include <gtest/gtest.h>

#include "engine/core/logging.h"

namespace kest::client::world {
namespace {

using godot::LogCapture;
using godot::LogKind;

TEST(WorldRequests, ASecondServerErrorReplacesTheFirstInTheSlotAndTheMailbox) {
  WorldRecord world;
  LogCapture log;
  set_last_server_error(world, "InsufficientFunds");
  set_last_server_error(world, "CargoFull");
  EXPECT_EQ(log.count(LogKind::PRINT, "[SERVER ERROR] InsufficientFunds"), 1u);
  EXPECT_EQ(log.count(LogKind::PRINT, "[SERVER ERROR] CargoFull"), 1u);
  EXPECT_EQ(log.count(LogKind::WARNING), 0u);
  // The reply mailbox holds one entry, so the second error has replaced the first and the next
  // take finds nothing.
  EXPECT_EQ(take_pending_reply(world), PendingReply(pending_reply::ServerError{"CargoFull"}));
  EXPECT_EQ(take_pending_reply(world), PendingReply(pending_reply::None{}));
  // The error slot is emptied separately from the mailbox and keeps the text with its log prefix.
  EXPECT_EQ(take_last_server_error(world), "[SERVER ERROR] CargoFull");
  EXPECT_EQ(take_last_server_error(world), "");
}

TEST(WorldRequests, DrainsHandOverEveryEntryInOrderAndLeaveTheListsEmpty) {
  WorldRecord world;
  queue_buy_ship(world, "human_scout", 2);
  // Appended directly, to show that it shares one ordered list with the queue function.
  world.requests.emplace_back(world_request::SwapSlot{1});
  push_chat_line(world, 7, "Private", 9, "hi");
  push_chat_line(world, 7, "Global", -1, "all");
  push_server_text(world, "motd");
  push_notice(world, "a has left");

  const std::vector<WorldRequest> requests = drain_outgoing_requests(world);
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0], WorldRequest(world_request::BuyShip{"human_scout", 2}));
  EXPECT_EQ(requests[1], WorldRequest(world_request::SwapSlot{1}));
  EXPECT_EQ(drain_chat_lines(world), (std::vector<ChatLine>{{7, "Private", 9, "hi"}, {7, "Global", -1, "all"}}));
  EXPECT_EQ(drain_server_texts(world), std::vector<std::string>{"motd"});
  // push_notice was given only the text; the sender HOST is filled in.
  EXPECT_EQ(drain_system_notices(world), (std::vector<SystemNotice>{{"HOST", "a has left"}}));

  EXPECT_TRUE(drain_outgoing_requests(world).empty());
  EXPECT_TRUE(drain_chat_lines(world).empty());
  EXPECT_TRUE(drain_server_texts(world).empty());
  EXPECT_TRUE(drain_system_notices(world).empty());
}

}  // namespace
}  // namespace kest::client::world
