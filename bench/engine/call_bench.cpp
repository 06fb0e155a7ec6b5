// A bound-method call by name against the direct call it stands for.
#include <benchmark/benchmark.h>

#include "engine/object/class_db.h"
#include "engine/scene/node.h"

using namespace godot;

namespace {

class Target : public Node {
  GDCLASS(Target, Node)

 public:
  // Each call adds to this sum, and measure hands it to DoNotOptimize after the loop, so the
  // additions count as used and can't be dropped.
  int64_t total = 0;
  void set_values(double a, double b, bool flag) { total += static_cast<int64_t>(a + b) + (flag ? 1 : 0); }

 protected:
  static void _bind_methods() { ClassDB::bind_method(D_METHOD("set_values", "a", "b", "flag"), &Target::set_values); }
};

Target* make_target() {
  internal::set_main_thread();
  // Google Benchmark may run a benchmark function several times while settling its iteration
  // count, and each run makes a target, so the class is registered only on the first pass.
  static bool registered = false;
  if (!registered) {
    ClassDB::register_class<Target>();
    registered = true;
  }
  return memnew(Target);
}

// Runs `call(target)` per iteration on a fresh target.
template <class Call>
void measure(benchmark::State& state, Call call) {
  Target* target = make_target();
  for (auto _ : state) call(target);
  benchmark::DoNotOptimize(target->total);
  memdelete(target);
}

const StringName& method_name() {
  static const StringName name("set_values");
  return name;
}

void BM_DirectCall(benchmark::State& state) {
  measure(state, [](Target* target) {
    // The volatile pointer is read again for each call, so the compiler can't fold the loop's
    // additions into one.
    Target* volatile through = target;
    through->set_values(1.5, 2.0, true);
  });
}

void BM_CallByName(benchmark::State& state) {
  measure(state, [](Target* target) { target->call(method_name(), 1.5, 2.0, true); });
}

// int arguments for float parameters: each one converted.
void BM_CallByNameConverting(benchmark::State& state) {
  measure(state, [](Target* target) { target->call(method_name(), 1, 2, true); });
}

void BM_CallableWithBoundArgument(benchmark::State& state) {
  Callable callable;
  measure(state, [&](Target* target) {
    // The target exists only inside measure, so the callable is built in the first iteration and
    // reused. The bound true follows the call's own arguments, giving set_values(1.5, 2.0, true),
    // which adds 3 + 1.
    if (callable.is_null()) callable = Callable(target, method_name()).bind(true);
    callable.call(1.5, 2.0);
  });
}

BENCHMARK(BM_DirectCall);
BENCHMARK(BM_CallByName);
BENCHMARK(BM_CallByNameConverting);
BENCHMARK(BM_CallableWithBoundArgument);

}  // namespace

BENCHMARK_MAIN();
