// tavro_bench: the benchmarks of scripts/bench.
//
//   tavro_bench [benchmark options]     Google Benchmark: every entry and floor
//   tavro_bench --calls NAME N          NAME called N times (for callgrind)
//   tavro_bench --allocations           heap allocations per call of every case
//   tavro_bench --throughput SECONDS [NAME...]
//                                       calls/s of every entry (or the cases named) on 1,
//                                       then 2 threads, and processor time per call: the
//                                       best of three rounds of SECONDS each
//
// A floor's NAME is floor/<entry>. Every mode first sets glibc's heap
// thresholds (see tune_heap) unless the first option is --default-heap.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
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

double thread_cpu_seconds() noexcept {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct Throughput {
  double calls_per_second;
  // Processor time a call took on its thread: apart from the calls/s, it
  // shows whether calls slow each other down or only wait for a processor.
  double cpu_ns_per_call;
};

// What `threads` threads calling at once for `seconds` achieve together.
Throughput measure(const Case& c, int threads, double seconds) {
  struct alignas(64) Worker {  // a cache line each
    std::uint64_t calls = 0;
    double cpu_seconds = 0;
  };
  std::atomic<bool> go{false};
  std::atomic<bool> stop{false};
  std::vector<Worker> results(static_cast<std::size_t>(threads));
  std::vector<std::thread> workers;
  for (Worker& result : results) {
    workers.emplace_back([&] {
      while (!go.load()) {
      }
      const double cpu_start = thread_cpu_seconds();
      std::uint64_t n = 0;
      while (!stop.load(std::memory_order_relaxed)) {
        c.call();
        ++n;
      }
      result.cpu_seconds = thread_cpu_seconds() - cpu_start;
      result.calls = n;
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
  std::uint64_t calls = 0;
  double cpu = 0;
  for (const Worker& result : results) {
    calls += result.calls;
    cpu += result.cpu_seconds;
  }
  const auto total = static_cast<double>(calls);
  return {total / elapsed.count(), cpu * 1e9 / total};
}

// Per entry: calls/s on 1 and on 2 threads, their ratio, and the processor
// time per call on 1 and on 2 threads.
int throughput(const char* seconds_text, std::span<char*> names) {
  const double seconds = std::strtod(seconds_text, nullptr);
  auto report = [&](std::string_view name, const Case& c) {
    check(c);
    // The best of three rounds, one and two threads in turn, so that a
    // moment of other load on the machine does not decide the ratio.
    Throughput one{0, 0};
    Throughput two{0, 0};
    for (int round = 0; round < 3; ++round) {
      for (auto [threads, best] : {std::pair{1, &one}, std::pair{2, &two}}) {
        const Throughput t = measure(c, threads, seconds);
        if (t.calls_per_second > best->calls_per_second) {
          *best = t;
        }
      }
    }
    std::printf("%.*s %.0f %.0f %.2f %.0f %.0f\n", static_cast<int>(name.size()), name.data(),
                one.calls_per_second, two.calls_per_second, two.calls_per_second / one.calls_per_second,
                one.cpu_ns_per_call, two.cpu_ns_per_call);
  };
  if (names.empty()) {
    for (const Case& c : entries()) {
      report(c.name, c);
    }
    return 0;
  }
  for (const char* name : names) {
    const Case* c = find_case(name);
    if (c == nullptr) {
      std::fprintf(stderr, "no case named %s\n", name);
      return 2;
    }
    report(name, *c);
  }
  return 0;
}

}  // namespace
}  // namespace tavro::bench

namespace {

// Every call allocates the parser's buffers afresh and frees them at its end.
// With glibc's defaults, on the main thread, the freed top of the heap can
// pass the trim threshold on every call: the heap is then shrunk and grown
// again per call (brk twice, fresh pages faulted in), several times the cost
// of the call itself. A program that makes many calls raises both thresholds
// together (raising the trim threshold alone would stop glibc from adapting
// its mmap threshold, and every large buffer would be mapped and unmapped per
// call); the benchmarks do the same, so that they measure the library.
void tune_heap() {
  constexpr int kThreshold = 16 * 1024 * 1024;
  if (mallopt(M_TRIM_THRESHOLD, kThreshold) == 0 || mallopt(M_MMAP_THRESHOLD, kThreshold) == 0) {
    std::fprintf(stderr, "mallopt refused the heap thresholds\n");
    std::exit(2);
  }
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tavro::bench;
  if (argc > 1 && std::string_view(argv[1]) == "--default-heap") {
    --argc;
    ++argv;
    argv[0] = argv[-1];
  } else {
    tune_heap();
  }
  const std::string_view mode = argc > 1 ? argv[1] : "";
  if (mode == "--calls" && argc == 4) {
    return calls(argv[2], argv[3]);
  }
  if (mode == "--allocations") {
    return allocations();
  }
  if (mode == "--throughput" && argc >= 3) {
    return throughput(argv[2], std::span(argv + 3, argv + argc));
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
