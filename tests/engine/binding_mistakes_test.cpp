// Binding mistakes in a class's _bind_methods refuse the class at
// registration, with a message naming each mistake.
#include <gtest/gtest.h>

#include <string>

#include "engine/object/class_db.h"
#include "engine/scene/node.h"

using namespace godot;

namespace {

// One class per mistake; each binds a good method first, which the refusal
// takes away with the class.
class Accessors : public Node {
  GDCLASS(Accessors, Node)

 public:
  // The bodies are empty because nothing here is ever called: registration looks only at the
  // signatures, so what matters is the number and types of arguments and results.
  void ping() {}
  void fire(int64_t, double) {}
  void set_team(int32_t) {}
  int32_t get_team() const { return 0; }
  void set_label(const String&) {}
  String get_label() const { return String(); }
  int32_t team_of(int64_t) const { return 0; }
  void set_pair(int64_t, int64_t) {}

 protected:
  // Binds nothing, so that a name bound in a case below is new to that case's own class unless the
  // case repeats it.
  static void _bind_methods() {}
};

// The statements arrive as variadic arguments because they contain commas of their own, and
// __VA_ARGS__ puts them back together unchanged. Several statements can be passed, separated by
// semicolons. The semicolon after each use closes the class.
#define KEST_BINDING_CASE(m_name, ...)                          \
  class m_name : public Accessors {                             \
    GDCLASS(m_name, Accessors)                                  \
                                                                \
   protected:                                                   \
    static void _bind_methods() {                               \
      ClassDB::bind_method(D_METHOD("ping"), &Accessors::ping); \
      __VA_ARGS__;                                              \
    }                                                           \
  }

KEST_BINDING_CASE(TooFewNames, ClassDB::bind_method(D_METHOD("fire", "target"), &Accessors::fire));
KEST_BINDING_CASE(TooManyNames, ClassDB::bind_method(D_METHOD("set_team", "team", "extra"), &Accessors::set_team));
// The macro has already bound ping, so this is the second binding of the same name in one class.
KEST_BINDING_CASE(BoundTwice, ClassDB::bind_method(D_METHOD("ping"), &Accessors::ping));
// Only the getter is bound; the property then names a setter that the class has but never bound.
KEST_BINDING_CASE(UnboundAccessor, ClassDB::bind_method(D_METHOD("get_team"), &Accessors::get_team);
                  ADD_PROPERTY(PropertyInfo(Variant::INT, "team"), "set_team", "get_team"));
// Both accessors are bound here and the getter fits the property, which leaves the setter's String
// as the only mistake.
KEST_BINDING_CASE(SetterOfAnotherType, ClassDB::bind_method(D_METHOD("set_label", "label"), &Accessors::set_label);
                  ClassDB::bind_method(D_METHOD("get_team"), &Accessors::get_team);
                  ADD_PROPERTY(PropertyInfo(Variant::INT, "team"), "set_label", "get_team"));
// BIND_PROPERTY binds both accessors and adds the property in one go. Both are int against a
// String property, and the setter is the one reported.
KEST_BINDING_CASE(AccessorsOfAnotherType, BIND_PROPERTY(PropertyInfo(Variant::STRING, "team"), set_team, get_team));
// The empty setter name means that the property has none, so the complaint can only be about the
// getter.
KEST_BINDING_CASE(GetterWithAnArgument, ClassDB::bind_method(D_METHOD("team_of", "index"), &Accessors::team_of);
                  ADD_PROPERTY(PropertyInfo(Variant::INT, "team"), "", "team_of"));
KEST_BINDING_CASE(SetterOfTwoArguments, ClassDB::bind_method(D_METHOD("set_pair", "a", "b"), &Accessors::set_pair);
                  ClassDB::bind_method(D_METHOD("get_team"), &Accessors::get_team);
                  ADD_PROPERTY(PropertyInfo(Variant::INT, "team"), "set_pair", "get_team"));
// The first line is complete and valid by itself; only the repeated property name is wrong.
KEST_BINDING_CASE(PropertyAddedTwice, BIND_PROPERTY(PropertyInfo(Variant::INT, "team"), set_team, get_team);
                  ADD_PROPERTY(PropertyInfo(Variant::INT, "team"), "set_team", "get_team"));
KEST_BINDING_CASE(SignalAddedTwice, ADD_SIGNAL(MethodInfo("hit")); ADD_SIGNAL(MethodInfo("hit")));
// The counterpart without a mistake: the same kinds of binding done properly, to show that the
// checks do not refuse everything.
KEST_BINDING_CASE(WellBound, BIND_PROPERTY(PropertyInfo(Variant::INT, "team"), set_team, get_team);
                  ClassDB::bind_method(D_METHOD("fire", "target", "salvo"), &Accessors::fire);
                  ADD_SIGNAL(MethodInfo("hit")));

// Gives every case class a function of the same type, so that the table below can hold them as
// plain pointers.
template <class T>
std::expected<void, String> register_case() {
  return ClassDB::register_class<T>();
}

TEST(BindingMistakes, RefuseTheirClassNamingTheMistake) {
  internal::set_main_thread();
  // Registered first because the case classes derive from it.
  ASSERT_TRUE(ClassDB::register_class<Accessors>().has_value());
  const struct {
    const char* name;
    std::expected<void, String> (*register_class)();
    const char* mistake;
  } cases[] = {
      {"TooFewNames", &register_case<TooFewNames>, "Method 'TooFewNames::fire' has 2 parameters; its binding names 1."},
      {"TooManyNames", &register_case<TooManyNames>,
       "Method 'TooManyNames::set_team' has 1 parameters; its binding names 2."},
      {"BoundTwice", &register_case<BoundTwice>, "Method 'BoundTwice::ping' is already bound."},
      {"UnboundAccessor", &register_case<UnboundAccessor>,
       "Property 'UnboundAccessor.team': accessor 'set_team' is not a bound method."},
      {"SetterOfAnotherType", &register_case<SetterOfAnotherType>,
       "Property 'SetterOfAnotherType.team': the property is int but 'set_label' takes String."},
      {"AccessorsOfAnotherType", &register_case<AccessorsOfAnotherType>,
       "Property 'AccessorsOfAnotherType.team': the property is String but 'set_team' takes int."},
      {"GetterWithAnArgument", &register_case<GetterWithAnArgument>,
       "Property 'GetterWithAnArgument.team': a getter takes no argument, 'team_of' takes 1."},
      {"SetterOfTwoArguments", &register_case<SetterOfTwoArguments>,
       "Property 'SetterOfTwoArguments.team': a setter takes one argument, 'set_pair' takes 2."},
      {"PropertyAddedTwice", &register_case<PropertyAddedTwice>,
       "Property 'PropertyAddedTwice.team' is already added."},
      {"SignalAddedTwice", &register_case<SignalAddedTwice>, "Signal 'SignalAddedTwice.hit' is already added."},
  };
  for (const auto& c : cases) {
    // A new capture for each case, so that a message logged by an earlier one cannot satisfy the
    // check.
    LogCapture log;
    const auto registered = c.register_class();
    ASSERT_FALSE(registered.has_value()) << c.name;
    // The returned error is compared in full, with the class named in front of the mistake; the
    // log only has to contain the mistake.
    EXPECT_EQ(registered.error(), String("Class '" + std::string(c.name) + "' is refused: " + c.mistake));
    EXPECT_TRUE(log.contains(LogKind::ERROR, c.mistake)) << c.name;
    // The refusal covers the whole class, including the valid ping binding made before the
    // mistake.
    EXPECT_FALSE(ClassDB::class_exists(c.name)) << c.name;
  }

  LogCapture log;
  ASSERT_TRUE(ClassDB::register_class<WellBound>().has_value());
  // A well-bound class registers without a single log line, so warnings would fail this too.
  EXPECT_TRUE(log.lines().empty());
  EXPECT_TRUE(ClassDB::class_has_property("WellBound", "team"));
}

TEST(BindingMistakes, AfterRegistrationAreReportedAndAddNothing) {
  internal::set_main_thread();
  LogCapture log;
  // Called outside any _bind_methods, so there is no registration to refuse. The mistake is
  // logged, the property is not added, and Node itself stays registered.
  ClassDB::add_property("Node", PropertyInfo(Variant::INT, "no_such"), "set_no_such", "");
  EXPECT_TRUE(log.contains(LogKind::ERROR, "Property 'Node.no_such': accessor 'set_no_such' is not a bound method."));
  EXPECT_FALSE(ClassDB::class_has_property("Node", "no_such"));
  EXPECT_TRUE(ClassDB::class_exists("Node"));
}

}  // namespace
