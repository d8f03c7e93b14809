// tavro_bench: the benchmarks of scripts/bench.
//
//   tavro_bench [benchmark options]     Google Benchmark: every case
//   tavro_bench --list                  every entry, its floor and its floor as written, a line each
//   tavro_bench --calls NAME N          NAME called N times (for callgrind)
//   tavro_bench --allocations           heap allocations per call of every case
//   tavro_bench --throughput SECONDS [NAME...]
//                                       calls/s of every entry (or the cases named) on one
//                                       thread on each processor, and on two threads at once
//
// A floor's NAME is floor/<floor> (the documents as the library embeds them)
// or floor/written/<floor> (as written in the source tree), a twin's
// law/<entry>, a hand-written function's hand/<entry>; law_open opens and
// closes a handle. Every mode first sets glibc's heap thresholds (see
// tune_heap) unless the first option is --default-heap.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <pthread.h>
#include <sched.h>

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
    std::fprintf(stderr, "%s: the call failed\n", c.name.c_str());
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
    benchmark::RegisterBenchmark(c.name.c_str(), run_benchmark, &c);
  }
  for (std::span<const Case> among : {twins(), hand_written()}) {
    for (const Case& c : among) {
      benchmark::RegisterBenchmark(c.name.c_str(), run_benchmark, &c);
    }
  }
  benchmark::RegisterBenchmark(law_open().name.c_str(), run_benchmark, &law_open());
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
  for (std::span<const Case> among : {entries(), floors(), twins(), hand_written()}) {
    for (const Case& c : among) {
      std::printf("%s %.2f\n", c.name.c_str(), allocations_per_call(c));
    }
  }
  std::printf("%s %.2f\n", law_open().name.c_str(), allocations_per_call(law_open()));
  return 0;
}

int list() {
  for (const Case& c : entries()) {
    std::printf("%s %s %s\n", c.name.c_str(), c.floor.c_str(), c.written_floor.c_str());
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

// The processors this process may run on, in order.
std::vector<int> processors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  std::vector<int> found;
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
      if (CPU_ISSET(static_cast<std::size_t>(cpu), &set)) {
        found.push_back(cpu);
      }
    }
  }
  return found;
}

void pin_to(std::thread& thread, int cpu) {
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(static_cast<std::size_t>(cpu), &set);
  pthread_setaffinity_np(thread.native_handle(), sizeof set, &set);
}

// What threads calling at once for `seconds`, one pinned to each of `cpus`,
// achieve together.
Throughput measure(const Case& c, std::span<const int> cpus, double seconds) {
  struct alignas(64) Worker {  // a cache line each
    std::uint64_t calls = 0;
    double cpu_seconds = 0;
  };
  std::atomic<bool> go{false};
  std::atomic<bool> stop{false};
  std::vector<Worker> results(cpus.size());
  std::vector<std::thread> workers;
  for (std::size_t t = 0; t < cpus.size(); ++t) {
    workers.emplace_back([&, t] {
      while (!go.load()) {
      }
      const double cpu_start = thread_cpu_seconds();
      std::uint64_t n = 0;
      while (!stop.load(std::memory_order_relaxed)) {
        c.call();
        ++n;
      }
      results[t].cpu_seconds = thread_cpu_seconds() - cpu_start;
      results[t].calls = n;
    });
    pin_to(workers.back(), cpus[t]);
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

// Per case: calls/s of one thread on the faster processor, of one thread on
// each processor (pinned), of two threads at once (one on each), the ratio
// of two threads to one, and of two threads to the two single-thread figures
// added up: 1.00 when calls never slow each other down, whatever the
// processors' own speeds. Each figure is the best of three rounds, so that a
// moment of other load on the machine does not decide it.
int throughput(const char* seconds_text, std::span<char*> names) {
  const double seconds = std::strtod(seconds_text, nullptr);
  const std::vector<int> cpus = processors();
  if (cpus.size() < 2) {
    std::fprintf(stderr, "throughput: two processors needed, %zu available; nothing measured\n", cpus.size());
    return 0;
  }
  auto report = [&](std::string_view name, const Case& c) {
    check(c);
    double first = 0;
    double second = 0;
    double both = 0;
    for (int round = 0; round < 3; ++round) {
      first = std::max(first, measure(c, std::span(cpus).first(1), seconds).calls_per_second);
      second = std::max(second, measure(c, std::span(cpus).subspan(1, 1), seconds).calls_per_second);
      both = std::max(both, measure(c, std::span(cpus).first(2), seconds).calls_per_second);
    }
    const double one = std::max(first, second);
    std::printf("%.*s %.0f %.0f %.0f %.0f %.2f %.2f\n", static_cast<int>(name.size()), name.data(), one,
                first, second, both, both / one, both / (first + second));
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
  if (mode == "--list") {
    return list();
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
