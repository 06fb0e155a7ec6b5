// One frame of N processing nodes: the cost per node should stay flat as N grows.
#include <benchmark/benchmark.h>

#include "engine/scene/scene_tree.h"

using namespace godot;

namespace {

class Ticker : public Node {
  GDCLASS(Ticker, Node)

 public:
  int64_t ticks = 0;
  void _process(double) override { ++ticks; }
  void _physics_process(double) override { ++ticks; }

 protected:
  static void _bind_methods() {}
};

void BM_Frame(benchmark::State& state) {
  internal::set_main_thread();
  const int64_t count = state.range(0);
  SceneTree tree;
  // Nodes spread over containers, as a world's ships, projectiles and objects are.
  for (int64_t group = 0; group < 10; ++group) {
    Node* container = memnew(Node);
    tree.get_root()->add_child(container);
    for (int64_t i = 0; i < count / 10; ++i) container->add_child(memnew(Ticker));
  }
  tree.start();
  for (auto _ : state) tree.process_frame(1.0 / 60.0);
  // Seconds per (iteration x 1e-9 x count): nanoseconds per node.
  state.counters["ns_per_node"] = benchmark::Counter(
      static_cast<double>(count) * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_Frame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
