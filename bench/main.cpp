// tavro_bench: the benchmarks of scripts/bench.
//
//   tavro_bench [benchmark options]     Google Benchmark: every entry and floor
//   tavro_bench --calls NAME N          NAME called N times (for callgrind)
//   tavro_bench --allocations           heap allocations per call of every case
//   tavro_bench --throughput SECONDS    calls/s of every entry on 1, then 2 threads
//
// A floor's NAME is floor/<entry>.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "cases.hpp"
#include "counting_allocator.hpp"

namespace tavro::bench {
namespace {

void check(const Case& c) {
  if (c.call() != 0) {
    std::fprintf(stderr, "%.*s: the call failed\n", static_cast<int>(c.name.size()), c.name.data());
    std::exit(1);
  }
}

void run_benchmark(benchmark::State& state, const Case* c) {
  check(*c);
  const std::uint64_t before = allocations_on_this_thread();
  for (auto _ : state) {
    benchmark::DoNotOptimize(c->call());
  }
  const auto calls = static_cast<double>(state.iterations());
  state.counters["allocs"] = static_cast<double>(allocations_on_this_thread() - before) / calls;
}

void register_benchmarks() {
  for (const Case& c : entries()) {
    benchmark::RegisterBenchmark(("entry/" + std::string(c.name)).c_str(), run_benchmark, &c);
  }
  for (const Case& c : floors()) {
    benchmark::RegisterBenchmark(("floor/" + std::string(c.name)).c_str(), run_benchmark, &c);
  }
}

int calls(const char* name, const char* count) {
  const Case* c = find_case(name);
  if (c == nullptr) {
    std::fprintf(stderr, "no case named %s\n", name);
    return 2;
  }
  const long n = std::strtol(count, nullptr, 10);
  for (long i = 0; i < n; ++i) {
    if (c->call() != 0) {
      std::fprintf(stderr, "%s: the call failed\n", name);
      return 1;
    }
  }
  return 0;
}

double allocations_per_call(const Case& c) {
  constexpr int kCalls = 100;
  check(c);
  const std::uint64_t before = allocations_on_this_thread();
  for (int i = 0; i < kCalls; ++i) {
    c.call();
  }
  return static_cast<double>(allocations_on_this_thread() - before) / kCalls;
}

int allocations() {
  for (const Case& c : entries()) {
    std::printf("%.*s %.2f\n", static_cast<int>(c.name.size()), c.name.data(), allocations_per_call(c));
  }
  for (const Case& c : floors()) {
    std::printf("floor/%.*s %.2f\n", static_cast<int>(c.name.size()), c.name.data(), allocations_per_call(c));
  }
  return 0;
}

// Calls per second of `threads` threads calling at once for `seconds`.
double calls_per_second(const Case& c, int threads, double seconds) {
  std::atomic<bool> go{false};
  std::atomic<bool> stop{false};
  std::vector<std::uint64_t> counts(static_cast<std::size_t>(threads) * 8, 0);  // apart by a cache line
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      while (!go.load()) {
      }
      std::uint64_t n = 0;
      while (!stop.load(std::memory_order_relaxed)) {
        c.call();
        ++n;
      }
      counts[static_cast<std::size_t>(t) * 8] = n;
    });
  }
  const auto start = std::chrono::steady_clock::now();
  go = true;
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  stop = true;
  for (std::thread& worker : workers) {
    worker.join();
  }
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  std::uint64_t total = 0;
  for (std::uint64_t n : counts) {
    total += n;
  }
  return static_cast<double>(total) / elapsed.count();
}

int throughput(const char* seconds_text) {
  const double seconds = std::strtod(seconds_text, nullptr);
  for (const Case& c : entries()) {
    check(c);
    const double one = calls_per_second(c, 1, seconds);
    const double two = calls_per_second(c, 2, seconds);
    std::printf("%.*s %.0f %.0f %.2f\n", static_cast<int>(c.name.size()), c.name.data(), one, two, two / one);
  }
  return 0;
}

}  // namespace
}  // namespace tavro::bench

int main(int argc, char** argv) {
  using namespace tavro::bench;
  const std::string_view mode = argc > 1 ? argv[1] : "";
  if (mode == "--calls" && argc == 4) {
    return calls(argv[2], argv[3]);
  }
  if (mode == "--allocations") {
    return allocations();
  }
  if (mode == "--throughput" && argc == 3) {
    return throughput(argv[2]);
  }
  register_benchmarks();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 2;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
