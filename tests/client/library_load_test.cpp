// libkest_client.so loaded through dlopen and its entry symbol, as the host
// loads every extension.
#include <gtest/gtest.h>

#include "engine/core/logging.h"
#include "engine/core/main_thread.h"
#include "engine/extension/shared_library.h"
#include "entry_fixture.h"

namespace kest::client {
namespace {

using godot::extension::LoadedExtension;

// Loads the built client library by path and symbol name, then checks the returned result together
// with the captured log: a load up to the scene level without errors, a refusal under an older
// engine version, and failed lookups. The reported engine is state shared between tests, so SetUp
// resets it first, and a test that wants another version sets it before calling load.
class ShippedLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    godot::internal::set_main_thread();
    testing::reported_engine() = {};
  }
  godot::LogCapture log_;
};

TEST_F(ShippedLibrary, LoadsThroughItsEntrySymbolUpToTheSceneLevel) {
  auto loaded = LoadedExtension::load(KEST_CLIENT_LIBRARY, "kest_library_init");
  ASSERT_TRUE(loaded) << loaded.error();
  EXPECT_EQ(loaded->extension().level(), KEST_INITIALIZATION_SCENE);
  EXPECT_EQ(log_.count(godot::LogKind::ERROR), 0u);
}

TEST_F(ShippedLibrary, RefusesAnOlderEngineNamingBothVersions) {
  testing::reported_engine().version = {4, 4, 1, "4.4.1.stable"};
  // The result carries just the general refusal, while the two version numbers go to the log, so
  // both places are checked.
  auto loaded = LoadedExtension::load(KEST_CLIENT_LIBRARY, "kest_library_init", false, &testing::chosen_engine_lookup);
  ASSERT_FALSE(loaded);
  EXPECT_EQ(loaded.error(), "extension library \"" KEST_CLIENT_LIBRARY "\": the extension refused to load");
  EXPECT_TRUE(log_.contains(godot::LogKind::ERROR, "Kest client needs Godot 4.5 or newer; this engine is 4.4.1"));
}

TEST_F(ShippedLibrary, AWrongSymbolOrAMissingFileIsNamed) {
  // Symbols of the library's dependencies are not its own: none is taken for the entry.
  for (const char* symbol : {"kest_client_start", "free", "getpid", "dlopen"}) {
    auto wrong_symbol = LoadedExtension::load(KEST_CLIENT_LIBRARY, symbol);
    ASSERT_FALSE(wrong_symbol) << symbol;
    EXPECT_EQ(wrong_symbol.error(),
              "extension library \"" KEST_CLIENT_LIBRARY "\" has no entry symbol \"" + std::string(symbol) + "\"");
  }

  auto missing = LoadedExtension::load("/nonexistent/libkest_client.so", "kest_library_init");
  ASSERT_FALSE(missing);
  // rfind from position 0 can match at the start alone, which makes this a prefix test. The reason
  // after the colon is left open.
  EXPECT_EQ(missing.error().rfind("cannot load extension library \"/nonexistent/libkest_client.so\": ", 0), 0u)
      << missing.error();
}

}  // namespace
}  // namespace kest::client
