// The proof that a module purchase or sale landed, judged against the
// account just before the request, stepped against the real world node.
#include "client/e2e/scenarios/module_trades.h"

#include <gtest/gtest.h>

#include "client/world/requests.h"
#include "e2e_fixture.h"

namespace kest::client::testing {
namespace {

using e2e::StepOutcome;

// The count lives at namespace scope because a ModuleTrade holds a plain function pointer, which
// cannot capture a fixture. It outlives each test, so SetUp puts it back to 2.
int64_t stock = 0;
int64_t stock_of(const e2e::ScenarioContext&, std::string_view) { return stock; }

// After the slot kind, module and counting function come two failure texts: one for a copy that
// arrived while the funds stayed put, one for a trade that ran out of time. The purchase's last
// text ends in an open quote because the server's error and a closing quote are appended to it;
// the sale's is used as it stands.
constexpr e2e::ModuleTrade purchase{"gun", "mass_driver", &stock_of, "buy: funds did not drop", "buy failed: err='"};
constexpr e2e::ModuleTrade sale{"gun", "mass_driver", &stock_of, "sell: funds did not rise", "sell did not land"};

class ModuleTradesTest : public E2eTest {
 protected:
  void SetUp() override {
    E2eTest::SetUp();
    stock = 2;
    set_funds(1000);
  }
  void set_funds(int64_t funds) {
    world->with_record("test", [&](world::WorldRecord& w) { w.funds = funds; });
  }
  // The verdicts `seconds` into the waiting phase.
  StepOutcome purchase_verdict(const e2e::Holdings& before, float seconds) {
    // The callback stands for whatever follows a landed trade. It passes at once, so a pass here
    // means the trade was judged to have landed.
    return e2e::await_purchase(waited(seconds), context(1.0f, 0.1f), purchase, before, [] { return e2e::pass(); });
  }
  StepOutcome sale_verdict(const e2e::Holdings& before, float seconds) {
    return e2e::await_sale(waited(seconds), context(1.0f, 0.1f), sale, before, [] { return e2e::pass(); });
  }
  // The context stays the same in every verdict; only phase_timer tells how long the trade has
  // waited. The tests use 1.0 s as inside the wait and 6.5 s as past it.
  static e2e::Phases waited(float seconds) {
    e2e::Phases phases;
    phases.phase_timer = seconds;
    return phases;
  }
};

TEST_F(ModuleTradesTest, APurchaseLandsOnlyWithOneMoreCopyAndLessMoney) {
  // Planted before the request, so that a send which left it in place would show up later as
  // "err='Stale'".
  world->with_record("test", [](world::WorldRecord& w) { world::set_last_server_error(w, "Stale"); });
  const e2e::Holdings before = e2e::send_purchase(context(1.0f, 0.1f), purchase);
  EXPECT_EQ(before.funds, 1000);
  EXPECT_EQ(before.owned, 2);
  EXPECT_EQ(purchase_verdict(before, 1.0f), e2e::pending()) << "a copy owned before proves nothing";
  EXPECT_EQ(purchase_verdict(before, 6.5f), e2e::fail("buy failed: err=''"))
      << "the error from before the request was cleared";
  world->with_record("test", [](world::WorldRecord& w) { world::set_last_server_error(w, "NotEnoughFunds"); });
  EXPECT_EQ(purchase_verdict(before, 6.5f), e2e::fail("buy failed: err='NotEnoughFunds'"));
  stock = 3;
  // The third copy is there (3 against 2 before), but the funds are still 1000. That contradiction
  // fails at 1.0 s already, without waiting for the time limit.
  EXPECT_EQ(purchase_verdict(before, 1.0f), e2e::fail("buy: funds did not drop"));
  set_funds(900);
  EXPECT_EQ(purchase_verdict(before, 1.0f), e2e::pass());
}

TEST_F(ModuleTradesTest, ASaleLandsOnlyWithNoCopyLeftAndMoreMoney) {
  const e2e::Holdings before = e2e::send_sale(context(1.0f, 0.1f), sale);
  EXPECT_EQ(before.funds, 1000);
  stock = 1;
  EXPECT_EQ(sale_verdict(before, 1.0f), e2e::pending()) << "one copy sold of two is not all of them";
  // The same holding is only pending at 1.0 s and becomes a failure once the wait is over, here
  // with no server error in the text.
  EXPECT_EQ(sale_verdict(before, 6.5f), e2e::fail("sell did not land"));
  stock = 0;
  EXPECT_EQ(sale_verdict(before, 1.0f), e2e::fail("sell: funds did not rise"));
  set_funds(1100);
  EXPECT_EQ(sale_verdict(before, 1.0f), e2e::pass());
}

}  // namespace
}  // namespace kest::client::testing
