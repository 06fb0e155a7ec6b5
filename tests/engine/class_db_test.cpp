/*
 * Checks calls and property access by name on a test node class, and how classes are registered,
 * identified and created. A call looks up the bound method, converts each Variant to the declared
 * parameter type and then runs the C++ body; a failed call normally gives nil and one logged line.
 * The probe object records what reached its body and the log capture records what was reported, so
 * together they show where a call stopped. The class registry is shared by the tests, so those
 * that add further classes remove them again.
 */
#include "engine/object/class_db.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>

#include "engine/scene/node_2d.h"
#include "engine/scene/scene_tree.h"

using namespace godot;

namespace {

// Each take_ method has a different parameter type and hands what it got to record(), so a test
// can see the converted value and whether the body ran at all.
class CallProbe : public Node2D {
  GDCLASS(CallProbe, Node2D)

 public:
  Variant received;
  int calls = 0;
  int32_t team = 0;

  void take_int32(int32_t v) { record(v); }
  void take_int64(int64_t v) { record(v); }
  void take_float(double v) { record(v); }
  void take_string(const String& v) { record(v); }
  void take_name(const StringName& v) { record(v); }
  void take_path(const NodePath& v) { record(v); }
  void take_node(Node* v) { record(v); }
  int64_t add(int64_t a, int64_t b) { return a + b; }
  void set_team(int32_t t) { team = t; }
  int32_t get_team() const { return team; }
  double reach = 0;
  int reach_refreshes = 0;
  // Called by the setter that the property binding generates for reach; the counter shows whether
  // a set got that far.
  void refresh_reach() { ++reach_refreshes; }
  // Counts before it throws, so a test can tell that the body ran up to that point.
  void half_done() {
    ++calls;
    fatal("broken invariant in half_done");
  }
  // An exception of a type the engine does not know.
  void foreign_failure() { throw std::runtime_error("foreign invariant broken"); }

 protected:
  static void _bind_methods() {
    ClassDB::bind_method(D_METHOD("take_int32", "v"), &CallProbe::take_int32);
    ClassDB::bind_method(D_METHOD("take_int64", "v"), &CallProbe::take_int64);
    ClassDB::bind_method(D_METHOD("take_float", "v"), &CallProbe::take_float);
    ClassDB::bind_method(D_METHOD("take_string", "v"), &CallProbe::take_string);
    ClassDB::bind_method(D_METHOD("take_name", "v"), &CallProbe::take_name);
    ClassDB::bind_method(D_METHOD("take_path", "v"), &CallProbe::take_path);
    ClassDB::bind_method(D_METHOD("take_node", "v"), &CallProbe::take_node);
    // The default belongs to the last parameter, b, so add accepts one or two arguments and a
    // can't be left out.
    ClassDB::bind_method(D_METHOD("add", "a", "b"), &CallProbe::add, DEFVAL(10));
    ClassDB::bind_method(D_METHOD("half_done"), &CallProbe::half_done);
    ClassDB::bind_method(D_METHOD("foreign_failure"), &CallProbe::foreign_failure);
    // This also binds set_team and get_team as methods, which is why tests can look them up by
    // name without a bind_method line for them.
    BIND_PROPERTY(PropertyInfo(Variant::INT, "team"), set_team, get_team);
    BIND_MEMBER_PROPERTY(PropertyInfo(Variant::FLOAT, "reach", PROPERTY_HINT_RANGE, "0,100"), reach,
                         &CallProbe::refresh_reach);
  }

 private:
  // Taking a Variant lets every take_ method store into one field while the type that arrived
  // stays readable through get_type().
  void record(const Variant& v) {
    ++calls;
    received = v;
  }
};

class ClassDbTest : public ::testing::Test {
 protected:
  // Done once for the suite because the registry keeps its classes between tests; each test only
  // makes its own probe.
  static void SetUpTestSuite() {
    internal::set_main_thread();
    ClassDB::register_class<CallProbe>();
  }
  void SetUp() override { probe = memnew(CallProbe); }
  // The probe is never added to a tree, so no parent frees it.
  void TearDown() override { memdelete(probe); }

  CallProbe* probe = nullptr;
  LogCapture log;
};

TEST_F(ClassDbTest, ArgumentsConvertToTheDeclaredTypeOrFailTheCall) {
  // 2 to the power 40 fits int64_t but not int32_t, so take_int32 must refuse it, while a double
  // holds it exactly.
  const Variant big(int64_t(1) << 40);
  const Variant args[] = {Variant(7), Variant(2.9), Variant("abc"), Variant(StringName("abc")), Variant(), big};
  struct Case {
    const char* method;
    // Per argument above: the value received, or nil where the call fails.
    Variant expected[6];
  };
  // The columns follow args. 2.9 loses its fraction for both integer types and arrives as 2, and
  // the int 7 reaches a float parameter as 7.0. The text "abc" is refused as a number and numbers
  // are refused as text, but String and StringName convert into each other and into NodePath. Nil
  // is accepted by take_node alone.
  const Case cases[] = {
      {"take_int32", {7, 2, {}, {}, {}, {}}},
      {"take_int64", {7, 2, {}, {}, {}, big}},
      {"take_float", {7.0, 2.9, {}, {}, {}, double(int64_t(1) << 40)}},
      {"take_string", {{}, {}, "abc", "abc", {}, {}}},
      {"take_name", {{}, {}, StringName("abc"), StringName("abc"), {}, {}}},
      {"take_path", {{}, {}, NodePath("abc"), NodePath("abc"), {}, {}}},
      {"take_node", {{}, {}, {}, {}, {}, {}}},
  };
  for (const Case& c : cases) {
    for (std::size_t i = 0; i < std::size(args); ++i) {
      // The probe and the log are shared by the pairs, so both are reset each time: the counts
      // below are exact, and a value left by the previous call could otherwise pass for this one's
      // result.
      probe->calls = 0;
      probe->received = Variant("untouched");
      log.clear();
      // Nil in the table means a refused call, with one exception: a nil argument to take_node
      // arrives as a null Node pointer and is recorded as nil again. The second condition tells
      // that accepted call from the refused ones.
      const bool accepted = c.expected[i].get_type() != Variant::NIL ||
                            (std::string(c.method) == "take_node" && args[i].get_type() == Variant::NIL);
      probe->call(c.method, args[i]);
      const std::string what = std::string(c.method) + " with " + args[i].stringify().str();
      EXPECT_EQ(probe->calls, accepted ? 1 : 0) << what;
      EXPECT_EQ(log.count(LogKind::ERROR, "Failed call to CallProbe::" + std::string(c.method)), accepted ? 0u : 1u)
          << what;
      if (accepted) {
        EXPECT_EQ(probe->received, c.expected[i]) << what;
        // The type is checked on its own so that an int 7 can't pass for the float 7.0, should the
        // two compare equal.
        EXPECT_EQ(probe->received.get_type(), c.expected[i].get_type()) << what;
      }
    }
  }
}

TEST_F(ClassDbTest, BadCallsAreReportedOnceAndGiveNil) {
  struct Case {
    const char* method;
    Array args;
    const char* cause;
  };
  // The first case fails at the lookup, the next two at the argument count and the last three at
  // conversion. One of add's two parameters has a default, hence the range 1..2. 3000000000 is
  // above 2147483647, the largest int32_t. Messages count arguments from 1 and add the bound name
  // in brackets. In the last case the inner Variant makes the empty array one argument rather than
  // an empty argument list.
  const Case cases[] = {
      {"no_such_method", Array{}, "method not found"},
      {"add", Array{1, 2, 3}, "expected 1..2 arguments, got 3"},
      {"add", Array{}, "expected 1..2 arguments, got 0"},
      {"take_int32", Array{int64_t(3000000000)}, "argument 1 (v): 3000000000 is out of range (32-bit integer)"},
      {"take_string", Array{5}, "argument 1 (v): cannot convert int to String"},
      {"take_node", Array{Variant(Array{})}, "argument 1 (v): cannot convert Array to Node"},
  };
  for (const Case& c : cases) {
    log.clear();
    EXPECT_EQ(probe->callv(c.method, c.args), Variant()) << c.method;
    const auto lines = log.lines();
    // Has to stop the test on a wrong count, because lines[0] is read next.
    ASSERT_EQ(lines.size(), 1u) << c.method;
    EXPECT_EQ(lines[0].text, "Failed call to CallProbe::" + std::string(c.method) + ": " + c.cause);
    EXPECT_FALSE(lines[0].file.empty());
  }
}

TEST_F(ClassDbTest, LeftOutArgumentsTakeTheirDefaults) {
  EXPECT_EQ(probe->call("add", 5), Variant(15));
  // The default gave 5 + 10 = 15 above; here 1.9 is cut to 1 by the int64_t parameter, so the sum
  // is 6.
  EXPECT_EQ(probe->call("add", 5, 1.9), Variant(6));
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(ClassDbTest, FatalErrorInsideABoundMethodIsAFailedCall) {
  EXPECT_EQ(probe->call("half_done"), Variant());
  EXPECT_EQ(probe->calls, 1);  // what ran before the throw stays done
  const auto lines = log.lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, "Failed call to CallProbe::half_done: broken invariant in half_done");
  // The reported place lies in this file, which holds the throwing method, and not in the engine's
  // own sources.
  EXPECT_NE(lines[0].file.find("class_db_test.cpp"), std::string::npos);
}

TEST_F(ClassDbTest, FatalErrorReporterCanBeReplaced) {
  std::string seen;
  // The reporter takes the place of the logging, so the log stays empty. The lambda refers to the
  // local string seen, so the previous reporter has to be put back before this test ends.
  auto previous = set_fatal_error_reporter(
      [&](const FatalError& error, std::string_view context) { seen = std::string(context) + "|" + error.what(); });
  probe->call("half_done");
  set_fatal_error_reporter(std::move(previous));
  EXPECT_EQ(seen, "CallProbe::half_done|broken invariant in half_done");
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(ClassDbTest, OtherExceptionsAreFailedCallsOnlyWhenTheTranslatorRecognisesThem) {
  EXPECT_THROW(probe->call("foreign_failure"), std::runtime_error);
  // Until a translator knows the type, the runtime_error passes straight through call(), as the
  // line above expects. This one turns it into a FatalError, so the same throw becomes a failed
  // call logged with the text of what(). Returning nullopt means the type is not recognised.
  auto previous = set_fatal_error_translator([](const std::exception_ptr& exception) -> std::optional<FatalError> {
    try {
      // An exception_ptr does not show its type; rethrowing it and catching at once is how to find
      // out, and the catch-all keeps it from leaving the translator.
      std::rethrow_exception(exception);
    } catch (const std::runtime_error& error) {
      return FatalError(error.what(), std::source_location::current());
    } catch (...) {
      return std::nullopt;
    }
  });
  EXPECT_EQ(probe->call("foreign_failure"), Variant());
  set_fatal_error_translator(std::move(previous));
  EXPECT_EQ(log.count(LogKind::ERROR, "Failed call to CallProbe::foreign_failure: foreign invariant broken"), 1u);
}

TEST_F(ClassDbTest, EngineMethodsAreCalledByNameLikeBoundOnes) {
  EXPECT_TRUE(probe->has_method("queue_free"));
  EXPECT_TRUE(probe->has_method("set"));
  EXPECT_TRUE(probe->has_method("take_int32"));
  EXPECT_FALSE(probe->has_method("detonate"));
  // CallProbe binds neither set nor set_visible; both come from the engine's classes and are
  // reached by the same name lookup.
  probe->call("set", "position", Vector2(3, 4));
  EXPECT_EQ(probe->get_position(), Vector2(3, 4));
  probe->call("set_visible", false);
  EXPECT_FALSE(probe->is_visible());
  // The outer call runs the method named "call", which passes 1 and 2 on to add and returns its 3.
  EXPECT_EQ(probe->call("call", "add", 1, 2), Variant(3));
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(ClassDbTest, PropertiesGoThroughAccessors) {
  probe->set("team", 2);
  EXPECT_EQ(probe->team, 2);
  EXPECT_EQ(probe->get("team"), Variant(2));
  probe->set("visible", false);
  EXPECT_EQ(probe->get("visible"), Variant(false));
  // An unknown property is dropped silently and reads as nil, unlike an unknown method, which is
  // reported as a failed call.
  probe->set("no_such_property", 1);
  EXPECT_EQ(probe->get("no_such_property"), Variant());
  EXPECT_TRUE(log.lines().empty());
  // A known property does report a bad value: the text goes to set_team, fails its conversion to
  // int32_t, and the 2 stays.
  probe->set("team", "two");
  EXPECT_EQ(probe->team, 2);
  EXPECT_EQ(log.count(LogKind::ERROR, "Failed call to CallProbe::set_team"), 1u);
}

TEST_F(ClassDbTest, OneLinePropertiesBindTheirAccessors) {
  const MethodBind* set_team = ClassDB::get_method("CallProbe", "set_team");
  ASSERT_NE(set_team, nullptr);
  ASSERT_EQ(set_team->arguments.size(), 1u);
  // The argument name comes from the property, not from the C++ parameter, which is called t.
  EXPECT_EQ(set_team->arguments[0].name, StringName("team"));
  EXPECT_TRUE(ClassDB::get_method("CallProbe", "get_team")->is_const);

  // The member form makes both accessors; the setter converts and refreshes.
  probe->set("reach", 40);
  // The int 40 was converted to the double the member holds.
  EXPECT_EQ(probe->reach, 40.0);
  EXPECT_EQ(probe->reach_refreshes, 1);
  EXPECT_EQ(probe->get("reach"), Variant(40.0));
  EXPECT_EQ(probe->call("get_reach"), Variant(40.0));
  EXPECT_TRUE(log.lines().empty());
  // The conversion fails before anything is stored, so the value and the refresh count both keep
  // what the first set left.
  probe->call("set_reach", "far");
  EXPECT_EQ(probe->reach, 40.0);
  EXPECT_EQ(probe->reach_refreshes, 1);
  EXPECT_TRUE(log.contains(LogKind::ERROR, "Failed call to CallProbe::set_reach: argument 1 (reach): cannot convert"));

  const PropertyRecord* reach = ClassDB::get_class_info("CallProbe")->find_property("reach");
  ASSERT_NE(reach, nullptr);
  EXPECT_EQ(reach->info.hint, PROPERTY_HINT_RANGE);
  EXPECT_EQ(reach->info.hint_string, String("0,100"));
  EXPECT_EQ(reach->setter, StringName("set_reach"));
  EXPECT_EQ(reach->getter, StringName("get_reach"));
}

TEST_F(ClassDbTest, ClassIdentityKnowsExtensionInheritance) {
  EXPECT_EQ(probe->get_class(), String("CallProbe"));
  EXPECT_TRUE(probe->is_class("Node2D"));
  EXPECT_TRUE(probe->is_class("CanvasItem"));
  EXPECT_FALSE(probe->is_class("Viewport"));
  // Widened to Object so that the casts below must find the class at run time instead of from the
  // static type.
  Object* as_object = probe;
  EXPECT_EQ(Object::cast_to<Node2D>(as_object), probe);
  EXPECT_EQ(Object::cast_to<Viewport>(as_object), nullptr);
  EXPECT_EQ(Object::cast_to<CallProbe>(as_object), probe);
  EXPECT_EQ(Object::cast_to<CallProbe>(static_cast<Object*>(nullptr)), nullptr);
  // A C++ subclass without its own class declaration is of its parent's class;
  // a cast to the subclass itself asks the C++ type.
  struct PlainSubclass : CallProbe {};
  PlainSubclass* plain = memnew(PlainSubclass);
  Object* plain_object = plain;
  EXPECT_EQ(Object::cast_to<CallProbe>(plain_object), plain);
  EXPECT_EQ(Object::cast_to<PlainSubclass>(plain_object), plain);
  // The probe's registered class is the same as that of plain, so only the C++ type can show that
  // it is no PlainSubclass.
  EXPECT_EQ(Object::cast_to<PlainSubclass>(as_object), nullptr);
  const Object* const_object = plain_object;
  EXPECT_EQ(Object::cast_to<Node>(const_object), plain);
  memdelete(plain);
  EXPECT_TRUE(ClassDB::is_parent_class("CallProbe", "Node"));
  EXPECT_EQ(ClassDB::get_parent_class("CallProbe"), StringName("Node2D"));
  // The list follows the order of binding: take_int32 is bound first, and the entry at the end
  // takes no arguments, which fits the getter of reach, the last property bound.
  const auto methods = ClassDB::class_get_method_list("CallProbe", true);
  ASSERT_FALSE(methods.empty());
  EXPECT_EQ(methods.front()->name, StringName("take_int32"));
  EXPECT_TRUE(methods.back()->arguments.empty());
  const MethodBind* set_team = ClassDB::get_method("CallProbe", "set_team");
  ASSERT_NE(set_team, nullptr);
  // The record keeps the 32-bit width of the parameter, which Variant::INT alone does not express.
  EXPECT_TRUE(set_team->arguments[0].is_int32());
  EXPECT_EQ(set_team->arguments[0].name, StringName("team"));
  EXPECT_TRUE(ClassDB::get_method("CallProbe", "get_team")->is_const);
}

// A class registered the way the extension interface does: callbacks by name.
struct ScriptedLog {
  std::vector<std::string> events;
};
// At namespace level, so the lambda behind the virtual can write to it without capturing anything.
ScriptedLog scripted_log;

TEST_F(ClassDbTest, AClassRegisteredByRecordFindsItsVirtualsByName) {
  ClassRegistration registration;
  registration.name = "KestScripted";
  registration.parent = "Node";
  registration.create = [](bool) -> Object* { return memnew(Node); };
  // Asked for a virtual by name, it answers with a callable. An empty answer means the class does
  // not override it, and find_virtual then returns null, as for "_process" below.
  registration.get_virtual = [](const StringName& name) -> VirtualCall {
    if (name != StringName("_ready")) return {};
    return [](Object& self, std::span<const Variant* const>) {
      scripted_log.events.push_back("ready " + Object::cast_to<Node>(&self)->get_name().str());
      return Variant();
    };
  };
  ASSERT_TRUE(ClassDB::register_class(registration).has_value());
  EXPECT_FALSE(ClassDB::register_class(registration).has_value());  // twice is refused
  EXPECT_TRUE(ClassDB::class_exists("KestScripted"));

  // The C++ object is a plain Node; the lookup is found through its class info
  // only for objects whose class resolves to KestScripted, so drive it by hand.
  const ClassInfo* info = ClassDB::get_class_info("KestScripted");
  ASSERT_NE(info, nullptr);
  // An assertion rather than an expectation, because the pointer is dereferenced further down.
  ASSERT_NE(info->find_virtual("_ready"), nullptr);
  EXPECT_EQ(info->find_virtual("_process"), nullptr);
  Node node;
  node.set_name("N");
  (*info->find_virtual("_ready"))(node, {});
  EXPECT_EQ(scripted_log.events, std::vector<std::string>{"ready N"});

  ClassDB::unregister_class("KestScripted");
  EXPECT_FALSE(ClassDB::class_exists("KestScripted"));
  // Drops the lines of the steps above, so the count covers only the refused removal of Node.
  log.clear();
  ClassDB::unregister_class("Node");  // Node2D and others derive from it
  EXPECT_EQ(log.count(LogKind::ERROR, "derives from it"), 1u);
  EXPECT_TRUE(ClassDB::class_exists("Node"));
}

TEST_F(ClassDbTest, InstancesAreMadeThroughTheCreateCallback) {
  // The caller owns what instantiate returns, hence the memdelete below.
  Object* made = ClassDB::instantiate("CallProbe");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->get_class(), String("CallProbe"));
  memdelete(made);

  ClassRegistration failing;
  failing.name = "KestFailingCreate";
  failing.parent = "Node";
  // fatal() throws and does not return, so the lambda needs no return statement despite its
  // declared type.
  failing.create = [](bool) -> Object* { fatal("no defaults"); };
  ASSERT_TRUE(ClassDB::register_class(failing).has_value());
  // An error in the create callback is caught and reported like one in a bound method, under the
  // name "create", and the caller gets null.
  EXPECT_EQ(ClassDB::instantiate("KestFailingCreate"), nullptr);
  EXPECT_EQ(log.count(LogKind::ERROR, "Failed call to KestFailingCreate::create: no defaults"), 1u);
  // Neither a name that was not registered nor SceneTree gives an object, so callers must test the
  // result for null.
  EXPECT_EQ(ClassDB::instantiate("NoSuchClass"), nullptr);
  EXPECT_EQ(ClassDB::instantiate("SceneTree"), nullptr);
  ClassDB::unregister_class("KestFailingCreate");
}

}  // namespace
