#include "client/net/net_runtime.h"

#include <algorithm>
#include <asio/executor_work_guard.hpp>
#include <asio/strand.hpp>
#include <mutex>
#include <optional>

namespace kest::client::net {

// An I/O context whose pending work can be destroyed before the object is:
// the tasks end (and close their streams) when the runtime stops, while
// channel ends that are still held keep a valid context to refer to.
class NetRuntime::Context : public asio::io_context {
 public:
  using asio::io_context::io_context;
  void end_all_work() { shutdown(); }
  std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work;
};

namespace {

// The runtimes alive in the process. Touched when a runtime starts or stops,
// never on a data path.
struct RuntimeRegistry {
  std::mutex mutex;
  std::vector<NetRuntime*> runtimes;
};

RuntimeRegistry& registry() {
  static RuntimeRegistry instance;
  return instance;
}

void forget(NetRuntime* runtime) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  std::erase(r.runtimes, runtime);
}

}  // namespace

std::expected<std::shared_ptr<NetRuntime>, std::string> NetRuntime::create(unsigned io_threads) {
  if (io_threads == 0) io_threads = std::max(1u, std::thread::hardware_concurrency());
  std::shared_ptr<NetRuntime> runtime(new NetRuntime);
  runtime->contexts_ = std::make_shared<Contexts>();
  for (unsigned i = 0; i < io_threads; ++i) {
    auto& context = runtime->contexts_->emplace_back(std::make_unique<Context>(1));
    context->work.emplace(context->get_executor());
  }
  try {
    for (const auto& context : *runtime->contexts_) {
      runtime->threads_.emplace_back([context = context.get()] { context->run(); });
    }
  } catch (const std::system_error& error) {
    runtime->stop();
    return std::unexpected(std::string("cannot start I/O threads: ") + error.what());
  }
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  r.runtimes.push_back(runtime.get());
  return runtime;
}

NetRuntime::~NetRuntime() { stop(); }

asio::any_io_executor NetRuntime::make_strand() {
  Context& context = *(*contexts_)[next_context_];
  next_context_ = (next_context_ + 1) % contexts_->size();
  return asio::make_strand(context.get_executor());
}

void NetRuntime::stop() {
  if (stopped_) return;
  stopped_ = true;
  forget(this);
  for (const auto& context : *contexts_) {
    context->work.reset();
    context->stop();
  }
  const auto self = std::this_thread::get_id();
  for (auto& thread : threads_) {
    if (thread.get_id() == self) {
      thread.detach();  // a runtime released on its own thread: that thread ends by itself
    } else if (thread.joinable()) {
      thread.join();
    }
  }
  threads_.clear();
  for (const auto& context : *contexts_) context->end_all_work();
}

void stop_all_runtimes() {
  std::vector<NetRuntime*> running;
  {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    running = r.runtimes;
  }
  for (NetRuntime* runtime : running) runtime->stop();
}

}  // namespace kest::client::net
