// The main menu's signal handler away from the servers: how the engine
// creates it, its handlers with no scene tree around them, and the name and
// password of the generated accounts its guest login uses.
#include "client/ui/menu_signal_handler.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "client/world/account_settings.h"
#include "engine/core/logging.h"
#include "engine/core/main_thread.h"
#include "engine/core/os.h"
#include "engine/core/utility_functions.h"
#include "engine/object/class_db.h"
#include "tests/support/library_classes.h"

namespace kest::client::ui {
namespace {

using godot::LogKind;

// Exercises MenuSignalHandler and the generated guest account without servers or a scene tree.
// SetUp marks the current thread as the engine's main one and registers the library's classes,
// which creating the handler by name relies on. The log capture lets the tests demand silence, and
// TearDown clears the password variable so that no test inherits another's setting.
class MenuSignalHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    godot::internal::set_main_thread();
    // An empty string means success; otherwise the text shows up in the failure. This runs before
    // every test, so registering again has to succeed too.
    ASSERT_EQ(kest::testing::register_library_classes(), "");
  }
  void TearDown() override { godot::OS::get_singleton()->unset_environment(world::GUEST_PASSWORD_VARIABLE); }

  godot::LogCapture log;
};

TEST_F(MenuSignalHandlerTest, TheEngineCreatesItWithItsDefaultsAndNoScriptVisibleFields) {
  godot::Object* object = godot::ClassDB::instantiate("MenuSignalHandler");
  auto* handler = godot::Object::cast_to<MenuSignalHandler>(object);
  ASSERT_NE(handler, nullptr);
  // A reference into the handler, valid until the memdelete below.
  const MenuHandlerFields& fields = handler->fields();
  EXPECT_TRUE(fields.menu.is_null());
  EXPECT_EQ(fields.auth_host, godot::String());
  EXPECT_EQ(fields.auth_port, 0);
  EXPECT_EQ(fields.game_host, godot::String());
  EXPECT_EQ(fields.game_port, 0);
  EXPECT_EQ(fields.zone_id, 200);
  // The second argument leaves out inherited properties, so the list holds just what the class
  // itself exposes.
  EXPECT_TRUE(godot::ClassDB::class_get_property_list("MenuSignalHandler", true).empty());
  memdelete(handler);
}

TEST_F(MenuSignalHandlerTest, OutsideASceneTreeEveryHandlerSkipsBothStepsSilently) {
  auto* handler = memnew(MenuSignalHandler);
  // The handlers are called by name, as a connected signal would reach them. The empty log shows
  // that the missing tree is not reported as an error.
  handler->call("_on_login_requested", "pilot", "secret");
  handler->call("_on_signup_requested", "pilot", "secret", "pilot@example.org");
  handler->call("_on_zone_join_requested", int64_t{7});
  handler->call("_on_guest_login_requested");
  EXPECT_TRUE(log.lines().empty());
  memdelete(handler);
}

TEST_F(MenuSignalHandlerTest, AGuestNameIsGuestAndAFiveDigitNumberThatTheSeedRepeats) {
  for (int64_t seed : {0, 1, 99, 123456789}) {
    // Names come from the engine's shared random generator, so seeding it fixes the result; the
    // same seed further down must give the same name. The range 10000 to 99999 keeps five digits
    // without padding, hence ten characters in total.
    godot::UtilityFunctions::seed(seed);
    const std::string name = world::generated_account_name();
    ASSERT_EQ(name.size(), 10u) << name;
    EXPECT_EQ(name.substr(0, 5), "GUEST");
    const int number = std::stoi(name.substr(5));
    EXPECT_GE(number, 10000);
    EXPECT_LE(number, 99999);
    godot::UtilityFunctions::seed(seed);
    EXPECT_EQ(world::generated_account_name(), name);
  }
}

TEST_F(MenuSignalHandlerTest, TheGeneratedAccountPasswordIsTheConfiguredOneOrItsOwnRandomOne) {
  // Unset or empty: every account gets a password of its own.
  for (const std::optional<std::string>& variable : {std::optional<std::string>(), std::optional<std::string>("")}) {
    if (variable) {
      godot::OS::get_singleton()->set_environment(world::GUEST_PASSWORD_VARIABLE, *variable);
    } else {
      godot::OS::get_singleton()->unset_environment(world::GUEST_PASSWORD_VARIABLE);
    }
    const std::string first = world::generated_account_password();
    const std::string second = world::generated_account_password();
    // 48 hexadecimal digits stand for 24 random bytes.
    EXPECT_EQ(first.size(), 48u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos) << first;
    EXPECT_NE(first, second);
  }
  godot::OS::get_singleton()->set_environment(world::GUEST_PASSWORD_VARIABLE, "from-the-environment");
  // A configured password is returned as it is, the same for every account, with no demand for
  // length or hexadecimal digits.
  EXPECT_EQ(world::generated_account_password(), "from-the-environment");
  EXPECT_EQ(world::generated_account_password(), "from-the-environment");
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(MenuSignalHandlerTest, TheGuestEmailAddressIsNonRoutable) {
  const std::string& email = world::generated_account_settings().email;
  // The .invalid top-level domain is reserved and never resolves, so no mail can reach a real
  // mailbox.
  EXPECT_TRUE(email.ends_with(".invalid")) << email;
  EXPECT_NE(email.find('@'), std::string::npos);
}

}  // namespace
}  // namespace kest::client::ui
