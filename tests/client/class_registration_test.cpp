// The library's start-up through its entry and levels, with a class that
// joins through the same registration records as every library class.
#include <gtest/gtest.h>

#include <thread>

#include "client/register_types.h"
#include "engine/core/logging.h"
#include "engine/core/main_thread.h"
#include "engine/extension/extension.h"
#include "engine/object/class_db.h"
#include "engine/scene/node.h"
#include "entry_fixture.h"

namespace kest::client {
namespace {

using godot::ClassDB;
using godot::StringName;

// A probe with a method, a property and a signal, so the tests can look up each kind of binding.
// Its nonzero default offset shows whether an instance was really constructed.
class KestRegistrationProbe : public godot::Node {
  GDCLASS(KestRegistrationProbe, godot::Node)

 public:
  static ClassDocumentation class_documentation();
  int64_t add(int64_t a, int64_t b) const { return a + b + offset_; }
  void set_offset(int64_t offset) { offset_ = offset; }
  int64_t get_offset() const { return offset_; }

 protected:
  static void _bind_methods() {
    // The accessors are bound before ADD_PROPERTY, which refers to them by name. The argument
    // names given to D_METHOD are the ones the scene-level test reads back.
    ClassDB::bind_method(D_METHOD("add", "a", "b"), &KestRegistrationProbe::add);
    ClassDB::bind_method(D_METHOD("set_offset", "offset"), &KestRegistrationProbe::set_offset);
    ClassDB::bind_method(D_METHOD("get_offset"), &KestRegistrationProbe::get_offset);
    ADD_PROPERTY(godot::PropertyInfo(godot::Variant::INT, "offset"), "set_offset", "get_offset");
    ADD_SIGNAL(godot::MethodInfo("probed", godot::PropertyInfo(godot::Variant::STRING, "what")));
  }

 private:
  int64_t offset_ = 3;
};

// Binds nothing of its own, so finding "add" on it proves that lookups reach the base class.
class KestDerivedProbe : public KestRegistrationProbe {
  GDCLASS(KestDerivedProbe, KestRegistrationProbe)

 public:
  static ClassDocumentation class_documentation();
};

// The markup and the character entity are there to show that the text arrives unchanged.
constexpr const char* probe_documentation =
    "<class name=\"KestRegistrationProbe\"><brief_description>Adds [b]numbers[/b] &#39;n&#39; more."
    "</brief_description></class>";

ClassDocumentation KestRegistrationProbe::class_documentation() {
  // The first part documents the class; the second maps method names to their own texts.
  return {probe_documentation, {{"add", "Answers [param a] + [param b] + the offset."}}};
}
ClassDocumentation KestDerivedProbe::class_documentation() { return {"<class name=\"KestDerivedProbe\"/>", {}}; }

// The library's classes, then the probes, each after its base.
void probe_classes(ClassList& list) {
  register_library_classes(list);
  list.add<KestRegistrationProbe>();
  list.add<KestDerivedProbe>();
}

using testing::library_entry_for_tests;
using testing::reported_engine;

// Every test begins with its own thread recorded as the main thread and with the default engine
// description, whatever the test before it left in that shared state.
class LibraryStart : public ::testing::Test {
 protected:
  void SetUp() override {
    godot::internal::set_main_thread();
    reported_engine() = {};
  }

  static std::expected<std::unique_ptr<godot::extension::Extension>, std::string> start(bool with_editor = false) {
    // The list of classes is chosen through shared state rather than an argument. It has to be set
    // before the start and is put back afterwards on success and failure alike, so code outside
    // this helper sees the library's own classes.
    testing::chosen_classes() = &probe_classes;
    auto started =
        godot::extension::Extension::start(&library_entry_for_tests, with_editor, &testing::chosen_engine_lookup);
    testing::chosen_classes() = &register_library_classes;
    return started;
  }

  // A fixture member, so it exists before the test body calls start() and is new for each test.
  godot::LogCapture log_;
};

// Follows one full cycle: start, look up what was bound, create instances, shut down, and find the
// classes gone.
TEST_F(LibraryStart, SceneLevelRegistersEveryRecordedClassAndDeinitializationUnregistersThem) {
  auto extension = start();
  ASSERT_TRUE(extension) << extension.error();
  EXPECT_EQ((*extension)->level(), KEST_INITIALIZATION_SCENE);

  ASSERT_TRUE(ClassDB::class_exists("KestRegistrationProbe"));
  EXPECT_EQ(ClassDB::get_parent_class("KestRegistrationProbe"), StringName("Node"));
  EXPECT_EQ(ClassDB::get_parent_class("KestDerivedProbe"), StringName("KestRegistrationProbe"));
  const godot::MethodBind* add = ClassDB::get_method("KestRegistrationProbe", "add");
  ASSERT_NE(add, nullptr);
  ASSERT_EQ(add->arguments.size(), 2u);
  EXPECT_EQ(add->arguments[0].name, StringName("a"));
  EXPECT_EQ(add->arguments[1].name, StringName("b"));
  EXPECT_TRUE(add->is_const);
  EXPECT_TRUE(ClassDB::class_has_signal("KestRegistrationProbe", "probed"));
  EXPECT_TRUE(ClassDB::class_has_method("KestDerivedProbe", "add"));
  // `info` is used again for the recreate callback below, so it has to be read before the
  // extension is reset.
  const godot::ClassInfo* info = ClassDB::get_class_info("KestRegistrationProbe");
  ASSERT_NE(info, nullptr);
  const godot::PropertyRecord* offset = info->find_property("offset");
  ASSERT_NE(offset, nullptr);
  EXPECT_EQ(offset->setter, StringName("set_offset"));
  EXPECT_EQ(offset->getter, StringName("get_offset"));

  // The create callback builds the instance with its defaults.
  godot::Object* probe = ClassDB::instantiate("KestDerivedProbe");
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->get_class(), godot::String("KestDerivedProbe"));
  // 1 + 2 plus the default offset 3 gives 6, through a method inherited from the base probe.
  EXPECT_EQ(probe->call("add", 1, 2), godot::Variant(int64_t{6}));
  EXPECT_EQ(probe->get("offset"), godot::Variant(int64_t{3}));
  // Nodes are not reference counted, so the test deletes the instance itself, while its class is
  // still registered.
  delete probe;

  // The recreate callback gives a fresh instance with its defaults too.
  ASSERT_TRUE(info->recreate);
  godot::Object* recreated = info->recreate(nullptr);
  ASSERT_NE(recreated, nullptr);
  EXPECT_EQ(recreated->get("offset"), godot::Variant(int64_t{3}));
  delete recreated;

  // The arrow reaches into the expected, so this resets the unique_ptr and destroys the Extension,
  // which unregisters the classes.
  extension->reset();
  EXPECT_FALSE(ClassDB::class_exists("KestRegistrationProbe"));
  EXPECT_FALSE(ClassDB::class_exists("KestDerivedProbe"));
  // Covers the whole cycle, since the log is never cleared in this test.
  EXPECT_EQ(log_.count(godot::LogKind::ERROR), 0u);
}

// Starts twice, without and then with the editor level, and compares what the class info holds.
TEST_F(LibraryStart, DocumentationIsRegisteredOnlyAtTheEditorLevel) {
  {
    // The inner scope destroys this extension before the second start, so the same classes can be
    // registered again.
    auto extension = start();
    ASSERT_TRUE(extension) << extension.error();
    const godot::ClassInfo* info = ClassDB::get_class_info("KestRegistrationProbe");
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->documentation.is_empty());
    EXPECT_TRUE(info->method_documentation.empty());
  }
  auto extension = start(true);
  ASSERT_TRUE(extension) << extension.error();
  EXPECT_EQ((*extension)->level(), KEST_INITIALIZATION_EDITOR);
  const godot::ClassInfo* info = ClassDB::get_class_info("KestRegistrationProbe");
  ASSERT_NE(info, nullptr);
  // Compared with the whole constant, so any change to the tags or the entity would show.
  EXPECT_EQ(info->documentation, godot::String(probe_documentation));
  ASSERT_EQ(info->method_documentation.count("add"), 1u);
  EXPECT_EQ(info->method_documentation.at("add"), godot::String("Answers [param a] + [param b] + the offset."));
  EXPECT_EQ(ClassDB::get_class_info("KestDerivedProbe")->documentation,
            godot::String("<class name=\"KestDerivedProbe\"/>"));
}

TEST_F(LibraryStart, EngineVersionsOlderThanTheBuildAreRefusedNamingBoth) {
  const struct {
    KestEngineVersion version;
    const char* refusal;  // null: accepted
  } cases[] = {
      {{4, 4, 1, "4.4.1.stable"}, "Kest client needs Godot 4.5 or newer; this engine is 4.4.1"},
      {{4, 0, 0, "4.0.stable"}, "Kest client needs Godot 4.5 or newer; this engine is 4.0"},
      {{4, 5, 0, "4.5.stable"}, nullptr},
      {{4, 6, 0, "4.6.stable"}, nullptr},
      {{5, 0, 0, "5.0.stable"}, nullptr},
  };
  for (const auto& c : cases) {
    // The entry asks for the version during the start, so it has to be replaced beforehand.
    reported_engine().version = c.version;
    // Errors logged by an earlier case must not count in this one.
    log_.clear();
    // Destroyed at the end of each pass, so an accepted case leaves no classes behind for the
    // next.
    auto extension = start();
    if (c.refusal == nullptr) {
      EXPECT_TRUE(extension) << c.version.string << ": " << extension.error();
      EXPECT_TRUE(ClassDB::class_exists("KestRegistrationProbe")) << c.version.string;
      EXPECT_EQ(log_.count(godot::LogKind::ERROR), 0u) << c.version.string;
      continue;
    }
    ASSERT_FALSE(extension) << c.version.string;
    // The caller gets only this general text; the reason, with both versions, is in the log.
    EXPECT_EQ(extension.error(), "the extension refused to load");
    EXPECT_TRUE(log_.contains(godot::LogKind::ERROR, c.refusal)) << c.version.string;
    EXPECT_FALSE(ClassDB::class_exists("KestRegistrationProbe"));
  }
}

TEST_F(LibraryStart, SceneLevelIsRefusedForAnotherPrecisionOrAMissingInterfaceFunction) {
  const struct {
    const char* precision;
    const char* missing_function;
    const char* error;
    const char* logged;
  } cases[] = {
      {"double", nullptr, "the extension refused the Scene initialization level",
       "Kest client needs an engine built with single-precision floats; this engine uses \"double\" precision"},
      {nullptr, nullptr, "the extension refused the Scene initialization level",
       "Kest client needs an engine built with single-precision floats; this engine uses \"\" precision"},
      {"single", "get_floating_point_precision", "the extension refused the Scene initialization level",
       "the engine has no interface function \"get_floating_point_precision\""},
      {"single", "print_error", "the extension refused to load", nullptr},
      {"single", "get_engine_version", "the extension refused to load",
       "the engine has no interface function \"get_engine_version\""},
  };
  for (const auto& c : cases) {
    reported_engine().precision = c.precision;
    reported_engine().missing_function = c.missing_function;
    log_.clear();
    ::testing::internal::CaptureStderr();
    auto extension = start();
    // Capturing ends before the first assertion, which may leave the test early.
    const std::string standard_error = ::testing::internal::GetCapturedStderr();
    ASSERT_FALSE(extension) << c.error;
    EXPECT_EQ(extension.error(), c.error);
    EXPECT_FALSE(ClassDB::class_exists("KestRegistrationProbe")) << c.error;
    if (c.logged != nullptr) {
      EXPECT_TRUE(log_.contains(godot::LogKind::ERROR, c.logged)) << c.logged;
    }
    // The null test comes first because a std::string cannot be built from a null pointer.
    if (c.missing_function != nullptr && std::string(c.missing_function) == "print_error") {
      // Without the engine's error output the refusal goes to standard error.
      EXPECT_NE(standard_error.find("the engine has no interface function \"print_error\""), std::string::npos)
          << standard_error;
    }
  }
}

TEST_F(LibraryStart, FatalErrorsGoToTheEngineOnTheMainThreadAndToStandardErrorElsewhere) {
  auto extension = start();
  ASSERT_TRUE(extension) << extension.error();
  // The error carries this source location, which the logged file and line are compared with
  // below.
  const godot::FatalError error("probe invariant broken", std::source_location::current());

  godot::internal::report_fatal_error(error, "KestRegistrationProbe::add");
  const auto lines = log_.lines();
  // Exactly one line is expected, so the successful start must have logged nothing.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].kind, godot::LogKind::ERROR);
  EXPECT_EQ(lines[0].text, "Fatal error in KestRegistrationProbe::add: probe invariant broken");
  EXPECT_EQ(lines[0].file, error.where().file_name());
  EXPECT_EQ(lines[0].line, static_cast<int32_t>(error.where().line()));

  // Emptied so that the count of 0 at the end speaks for the worker thread alone.
  log_.clear();
  ::testing::internal::CaptureStderr();
  // The join makes sure the worker has finished writing before the captured text is read.
  std::thread([&] { godot::internal::report_fatal_error(error, "worker"); }).join();
  const std::string standard_error = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(standard_error.find("Fatal error in worker: probe invariant broken"), std::string::npos) << standard_error;
  EXPECT_EQ(log_.count(godot::LogKind::ERROR), 0u);
}

TEST_F(LibraryStart, TheEntryRecordsItsCallingThreadAsTheMainThread) {
  // Declared outside the thread so the lambda can assign it; the placeholder error stands until
  // start() returns.
  std::expected<std::unique_ptr<godot::extension::Extension>, std::string> extension =
      std::unexpected(std::string("not started"));
  bool main_inside = false;
  std::thread([&] {
    extension = start();
    // Asked on the worker itself, since the answer depends on the calling thread.
    main_inside = godot::internal::is_main_thread();
    // Shut down on the thread that started it, while that thread is still the recorded main one.
    if (extension) extension->reset();
  }).join();
  EXPECT_TRUE(main_inside);
  EXPECT_FALSE(godot::internal::is_main_thread());
  // Makes the test's thread the main one again before the fixture is torn down.
  godot::internal::set_main_thread();
}

}  // namespace
}  // namespace kest::client
