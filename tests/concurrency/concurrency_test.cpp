// Every entry and every twin called from several threads at once, many times
// over, in a different order on each thread, the twins all on one shared law
// handle: every answer (status, record bytes and buffer bytes) must be the
// one a single thread got. Built under ThreadSanitizer, which reports any
// access to shared state the calls make.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "entry_calls.hpp"

namespace {

using namespace tavro::reliability;

constexpr unsigned char kMarker = 0xA5;
constexpr std::int32_t kBufferLength = 256;
constexpr std::size_t kThreads = 4;
constexpr std::size_t kRounds = 40;

struct Answer {
  std::int32_t status = 0;
  std::vector<unsigned char> record;
  std::vector<char> buffer;
  friend bool operator==(const Answer&, const Answer&) = default;
};

Answer answer(const EntryCall& call) {
  Answer a;
  a.record.assign(call.record_size, kMarker);
  a.buffer.assign(kBufferLength, static_cast<char>(kMarker));
  a.status = call.run(shared_law(), a.record.data(), a.buffer.data(), kBufferLength);
  return a;
}

TEST(ConcurrencyTest, EveryEntryAnswersAlikeOnEveryThread) {
  const std::size_t count = std::size(kEntryCalls);
  std::vector<Answer> expected;
  for (const EntryCall& call : kEntryCalls) {
    expected.push_back(answer(call));
    ASSERT_NE(expected.back().status, -1) << call.name;
  }

  std::vector<std::vector<std::string>> differences(kThreads);
  std::latch start(kThreads);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      start.arrive_and_wait();
      for (std::size_t round = 0; round < kRounds; ++round) {
        for (std::size_t k = 0; k < count; ++k) {
          // Each thread walks the calls from its own place, so that different
          // entries, and the same one, overlap.
          const std::size_t i = (k * (2 * t + 1) + t + round) % count;
          if (answer(kEntryCalls[i]) != expected[i]) {
            differences[t].push_back(kEntryCalls[i].name);
          }
        }
      }
    });
  }
  for (auto& thread : threads) {
    thread.join();
  }
  for (std::size_t t = 0; t < kThreads; ++t) {
    EXPECT_TRUE(differences[t].empty())
        << "thread " << t << " answered differently, first: " << differences[t][0];
  }
}

}  // namespace
