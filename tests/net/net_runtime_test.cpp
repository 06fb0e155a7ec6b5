// The network runtime: where connection tasks run.
#include "client/net/net_runtime.h"

#include <gtest/gtest.h>

#include <asio/post.hpp>
#include <future>
#include <memory>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "net_fixture.h"

namespace kest::client::net::testing {
namespace {

// The thread that runs a handler posted to `executor`; none, with a
// failure, when no handler runs within the wait limit. The promise is
// shared with the handler, which may still run after a wait given up.
std::optional<std::thread::id> thread_of(const asio::any_io_executor& executor) {
  auto ran = std::make_shared<std::promise<std::thread::id>>();
  std::future<std::thread::id> id = ran->get_future();
  asio::post(executor, [ran] { ran->set_value(std::this_thread::get_id()); });
  if (id.wait_for(wait_limit) != std::future_status::ready) {
    ADD_FAILURE() << "a handler posted to the runtime did not run within the wait limit";
    return std::nullopt;
  }
  return id.get();
}

TEST(NetRuntimeTest, EachStrandKeepsToOneThreadAndStrandsTakeTheThreadsInTurn) {
  auto runtime = NetRuntime::create(3);
  ASSERT_TRUE(runtime.has_value());
  ASSERT_EQ((*runtime)->thread_count(), 3u);
  std::vector<asio::any_io_executor> strands;
  for (int i = 0; i < 4; ++i) strands.push_back((*runtime)->make_strand());

  std::set<std::thread::id> threads;
  for (const auto& strand : strands) {
    const std::optional<std::thread::id> first = thread_of(strand);
    ASSERT_TRUE(first);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(thread_of(strand), first);
    threads.insert(*first);
  }
  EXPECT_EQ(threads.size(), 3u);                            // three strands on three threads
  EXPECT_EQ(thread_of(strands[3]), thread_of(strands[0]));  // the fourth back on the first
  EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u);
}

}  // namespace
}  // namespace kest::client::net::testing
