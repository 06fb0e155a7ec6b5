/*
 * Keeps the hooks in a function-local static, which exists by the time the first ShutdownHook of
 * any source file is constructed.
 */
#include "client/entry/shutdown_hooks.h"

#include <vector>

namespace kest::client {
namespace {

std::vector<void (*)()>& hooks() {
  static std::vector<void (*)()> list;
  return list;
}

}  // namespace

ShutdownHook::ShutdownHook(void (*hook)()) { hooks().push_back(hook); }

void run_shutdown_hooks() {
  for (auto hook : hooks()) hook();
}

}  // namespace kest::client
