/*
 * Sends signals from an emitting node to bound methods and checks connection order, bound
 * arguments, duplicates, blocking, failing handlers and targets freed before or during an
 * emission. Handlers append entries such as "A:5" to one file-wide list, and tests compare that
 * list with the order they expect. The fixture empties the list, makes one emitter and two
 * listeners outside any scene tree, and afterwards frees whichever of the three the test left
 * alive. Errors that do not reach the test as a return value are checked through the fixture's log
 * capture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/class_db.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_tree.h"

using namespace godot;

namespace {

// One list for all listeners, so entries from different targets keep their relative order. It
// outlives a single test, which is why SetUp clears it.
std::vector<std::string> deliveries;

class Emitter : public Node {
  GDCLASS(Emitter, Node)

 protected:
  // connect refuses a signal name that is not declared here with ERR_INVALID_PARAMETER.
  static void _bind_methods() {
    ADD_SIGNAL(MethodInfo("hit", PropertyInfo(Variant::INT, "damage")));
    ADD_SIGNAL(MethodInfo("pinged"));
  }
};

class Listener : public Node {
  GDCLASS(Listener, Node)

 public:
  void on_hit(int32_t damage) { deliveries.push_back(get_name().str() + ":" + std::to_string(damage)); }
  void on_hit_tagged(int32_t damage, const String& tag) {
    deliveries.push_back(get_name().str() + ":" + std::to_string(damage) + ":" + tag.str());
  }
  // The entry is pushed before fatal leaves the method, so the list proves that the handler was
  // entered.
  void on_hit_and_fail(int32_t) {
    deliveries.push_back(get_name().str() + ":failing");
    fatal("handler broke");
  }
  // Must be set before on_hit_free_victim runs. It may point at a fixture node, because TearDown
  // looks nodes up by id and so does not delete the victim a second time.
  Node* victim = nullptr;
  void on_hit_free_victim(int32_t) {
    deliveries.push_back(get_name().str() + ":freeing");
    memdelete(victim);
  }

 protected:
  // A Callable finds its method by the name given here, so a Listener method that is not bound
  // cannot be a target.
  static void _bind_methods() {
    ClassDB::bind_method(D_METHOD("on_hit", "damage"), &Listener::on_hit);
    ClassDB::bind_method(D_METHOD("on_hit_tagged", "damage", "tag"), &Listener::on_hit_tagged);
    ClassDB::bind_method(D_METHOD("on_hit_and_fail", "damage"), &Listener::on_hit_and_fail);
    ClassDB::bind_method(D_METHOD("on_hit_free_victim", "damage"), &Listener::on_hit_free_victim);
  }
};

class SignalsTest : public ::testing::Test {
 protected:
  // Runs once, before the first SetUp creates instances of these classes.
  static void SetUpTestSuite() {
    internal::set_main_thread();
    ClassDB::register_class<Emitter>();
    ClassDB::register_class<Listener>();
  }
  void SetUp() override {
    deliveries.clear();
    emitter = memnew(Emitter);
    a = make_listener("A");
    b = make_listener("B");
    emitter_id = emitter->get_instance_id();
    a_id = a->get_instance_id();
    b_id = b->get_instance_id();
  }
  void TearDown() override {
    // A test may have freed any of the three. The lookup gives null for a freed object, whereas
    // the raw pointers keep their old address and cannot tell.
    for (ObjectID id : {emitter_id, a_id, b_id}) {
      if (Object* object = ObjectDB::get_instance(id)) memdelete(object);
    }
  }
  Listener* make_listener(const char* name) {
    Listener* listener = memnew(Listener);
    listener->set_name(name);
    return listener;
  }

  LogCapture log;
  Emitter* emitter = nullptr;
  Listener* a = nullptr;
  Listener* b = nullptr;
  ObjectID emitter_id, a_id, b_id;
};

TEST_F(SignalsTest, DeliveredInConnectionOrderWithBoundArgumentsAfterEmitted) {
  // B is connected first although A was created first, so only connection order can explain the
  // expected list.
  ASSERT_EQ(emitter->connect("hit", Callable(b, "on_hit")), OK);
  ASSERT_EQ(emitter->connect("hit", Callable(a, "on_hit_tagged").bind("row3")), OK);
  ASSERT_EQ(emitter->connect("hit", Callable(a, "on_hit")), OK);
  emitter->emit_signal("hit", 5);
  // Emitted arguments come before bound ones: 5 fills damage and "row3" fills tag, giving
  // "A:5:row3".
  EXPECT_EQ(deliveries, (std::vector<std::string>{"B:5", "A:5:row3", "A:5"}));
  EXPECT_TRUE(log.lines().empty());

  deliveries.clear();
  // This Callable is built afresh, so a connection is matched by its object and method, not by the
  // instance passed to connect.
  emitter->disconnect("hit", Callable(b, "on_hit"));
  emitter->emit_signal("hit", 1);
  EXPECT_EQ(deliveries, (std::vector<std::string>{"A:1:row3", "A:1"}));
}

TEST_F(SignalsTest, LaterBoundArgumentsComeBeforeEarlierOnes) {
  const Callable bound = Callable(a, "on_hit_tagged").bindv(Array{"v"});
  EXPECT_EQ(bound.get_bound_arguments_count(), 1);
  bound.call(9);
  // With no call arguments, 4 lands in damage and "inner" in tag. The reverse order would put text
  // into the integer parameter.
  const Callable nested = Callable(a, "on_hit_tagged").bind("inner").bind(4);
  nested.call();  // the later bind's arguments come first
  EXPECT_EQ(deliveries, (std::vector<std::string>{"A:9:v", "A:4:inner"}));
}

TEST_F(SignalsTest, ConnectingTwiceOrToAnUndeclaredSignalIsAnError) {
  ASSERT_EQ(emitter->connect("hit", Callable(a, "on_hit")), OK);
  // The refused second connect leaves the first in place, so the count stays 1 and one emission
  // delivers "A:2" once.
  EXPECT_EQ(emitter->connect("hit", Callable(a, "on_hit")), ERR_INVALID_PARAMETER);
  EXPECT_EQ(log.count(LogKind::ERROR, "already connected"), 1u);
  EXPECT_EQ(emitter->get_connection_count("hit"), 1);
  EXPECT_EQ(emitter->connect("undeclared", Callable(a, "on_hit")), ERR_INVALID_PARAMETER);
  EXPECT_EQ(log.count(LogKind::ERROR, "nonexistent signal 'undeclared'"), 1u);
  emitter->emit_signal("hit", 2);
  EXPECT_EQ(deliveries, std::vector<std::string>{"A:2"});
}

TEST_F(SignalsTest, FreeingEitherSideDropsTheConnection) {
  emitter->connect("hit", Callable(a, "on_hit"));
  emitter->connect("hit", Callable(b, "on_hit"));
  memdelete(a);
  EXPECT_EQ(emitter->get_connection_count("hit"), 1);
  emitter->emit_signal("hit", 3);
  EXPECT_EQ(deliveries, std::vector<std::string>{"B:3"});

  Emitter* second = memnew(Emitter);
  // "pinged" carries no arguments, so the bound 1 supplies the damage that on_hit needs.
  second->connect("pinged", Callable(b, "on_hit").bind(1));
  memdelete(second);
  // b keeps no record of the freed source: freeing b later touches nothing stale.
  memdelete(b);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(SignalsTest, BlockedObjectEmitsNothing) {
  emitter->connect("hit", Callable(a, "on_hit"));
  emitter->set_block_signals(true);
  // An emission while blocked is dropped, not queued: after unblocking, only the 2 arrives.
  emitter->emit_signal("hit", 1);
  emitter->set_block_signals(false);
  emitter->emit_signal("hit", 2);
  EXPECT_EQ(deliveries, std::vector<std::string>{"A:2"});
}

TEST_F(SignalsTest, FailingHandlerIsReportedAndTheRestStillRun) {
  emitter->connect("hit", Callable(a, "on_hit_and_fail"));
  emitter->connect("hit", Callable(a, "on_hit_tagged"));  // needs two arguments: a failed call
  emitter->connect("hit", Callable(b, "on_hit"));
  // The first handler fails inside its body and the second before its body starts, so "A" has one
  // entry. Neither stops B.
  emitter->emit_signal("hit", 7);
  EXPECT_EQ(deliveries, (std::vector<std::string>{"A:failing", "B:7"}));
  EXPECT_EQ(log.count(LogKind::ERROR, "Failed call to Listener::on_hit_and_fail: handler broke"), 1u);
  EXPECT_EQ(log.count(LogKind::ERROR, "Failed call to Listener::on_hit_tagged: expected 2 arguments, got 1"), 1u);
}

TEST_F(SignalsTest, TargetFreedByAnEarlierHandlerIsSkipped) {
  a->victim = b;
  emitter->connect("hit", Callable(a, "on_hit_free_victim"));
  emitter->connect("hit", Callable(b, "on_hit"));
  // Both connections exist when the emission starts, and a frees b before b's turn comes. The one
  // connection left afterwards is a's own.
  emitter->emit_signal("hit", 1);
  EXPECT_EQ(deliveries, std::vector<std::string>{"A:freeing"});
  EXPECT_EQ(emitter->get_connection_count("hit"), 1);
}

TEST_F(SignalsTest, CallableToFreedObjectIsInvalidAndFailsCleanly) {
  const Callable c(a, "on_hit");
  EXPECT_TRUE(c.is_valid());
  // A live object is not enough for a valid callable: the method must be bound too.
  EXPECT_FALSE(Callable(a, "nope").is_valid());
  memdelete(a);
  EXPECT_FALSE(c.is_valid());
  // A failed call returns a nil Variant and logs one error instead of throwing to the caller.
  EXPECT_EQ(c.call(1), Variant());
  EXPECT_EQ(log.count(LogKind::ERROR, "Failed call to"), 1u);
}

}  // namespace
