// The asynchronous runtime of the network channels: one thread per
// processor, each running an I/O context of its own. A connection task lives
// on one of them for its whole life, so its handlers never pass between
// threads, and tasks are spread over the threads in turn. Host names are
// resolved by a context's resolver service on a thread of its own, never on
// an I/O thread.
//
// Every runtime stops and joins its threads when it is stopped, destroyed, or
// when the library shuts down (stop_all_runtimes).
#pragma once

#include <asio/any_io_executor.hpp>
#include <asio/io_context.hpp>
#include <cstddef>
#include <expected>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace kest::client::net {

class NetRuntime {
 public:
  // `io_threads` 0: one per processor.
  static std::expected<std::shared_ptr<NetRuntime>, std::string> create(unsigned io_threads = 0);
  ~NetRuntime();
  NetRuntime(const NetRuntime&) = delete;
  NetRuntime& operator=(const NetRuntime&) = delete;

  // A new strand on the next thread's context: the executor of one
  // connection task.
  asio::any_io_executor make_strand();
  // Keeps the I/O contexts (not their threads) alive for channel ends that
  // outlive the runtime.
  std::shared_ptr<void> context_keepalive() const { return contexts_; }
  std::size_t thread_count() const { return threads_.size(); }
  bool stopped() const { return stopped_; }

  // Stops the threads, joins them and ends every task (their streams close).
  // Idempotent.
  void stop();

 private:
  class Context;
  using Contexts = std::vector<std::unique_ptr<Context>>;
  NetRuntime() = default;

  std::shared_ptr<Contexts> contexts_;  // one per thread
  std::vector<std::thread> threads_;
  std::size_t next_context_ = 0;
  bool stopped_ = false;
};

// Stops every runtime still running: the library's shutdown hook.
void stop_all_runtimes();

}  // namespace kest::client::net
