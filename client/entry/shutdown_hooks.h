// Work the library must finish before it is unloaded (threads to stop and
// join). A subsystem adds a hook with one line at namespace scope:
//
//   KEST_ON_LIBRARY_SHUTDOWN(kest_net_shutdown, &net::stop_all_runtimes);
//
// The hooks run, in the order they were added, when the Scene level
// deinitializes.
#pragma once

namespace kest::client {

struct ShutdownHook {
  explicit ShutdownHook(void (*hook)());
};

void run_shutdown_hooks();

}  // namespace kest::client

#define KEST_ON_LIBRARY_SHUTDOWN(m_name, m_function) \
  static const ::kest::client::ShutdownHook kest_shutdown_hook_##m_name { m_function }
