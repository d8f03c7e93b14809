// Every allocation of one call of each entry and of each twin made to fail in
// turn: the call answers 1 with the out-of-memory text, leaves its record
// untouched and writes nothing after the text's NUL; or, where the allocation
// was one the standard library can do without (the scratch buffer of a
// stable sort), it answers exactly what it answers when nothing fails. The
// same for opening a law handle. The asan preset runs this under
// LeakSanitizer too, so anything a failed call leaves allocated fails it.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "entry_calls.hpp"
#include "failing_allocator.hpp"

namespace {

using namespace tavro::reliability;

constexpr unsigned char kMarker = 0xA5;
constexpr std::int32_t kBufferLength = 512;
// What run_entry answers when memory runs out, wherever it ran out.
const std::string kOutOfMemory = "メモリの確保に失敗しました";

// A record and a buffer filled with the marker, and the call's answer.
struct Outcome {
  std::int32_t status = 0;
  std::vector<unsigned char> record;
  std::vector<char> buffer;

  [[nodiscard]] std::string text() const { return std::string(buffer.data()); }
  [[nodiscard]] bool record_untouched() const {
    for (const unsigned char byte : record) {
      if (byte != kMarker) {
        return false;
      }
    }
    return true;
  }
  [[nodiscard]] bool untouched_after_text() const {
    for (std::size_t i = text().size() + 1; i < buffer.size(); ++i) {
      if (static_cast<unsigned char>(buffer[i]) != kMarker) {
        return false;
      }
    }
    return true;
  }
};

// Runs `call` with the allocator armed as asked; answers the outcome and the
// allocations counted.
Outcome run(const EntryCall& call, std::uint64_t fail_at, bool and_after, AllocationCount& count) {
  const TavroLaw* law = shared_law();  // opened before the allocator is armed
  Outcome outcome;
  outcome.record.assign(call.record_size, kMarker);
  outcome.buffer.assign(kBufferLength, static_cast<char>(kMarker));
  arm_allocator(fail_at, and_after);
  outcome.status = call.run(law, outcome.record.data(), outcome.buffer.data(), kBufferLength);
  count = disarm_allocator();
  return outcome;
}

// The test sees the allocations it means to fail: those of the shared library
// and, through the nothrow forms, those of the JSON parser. Every entry
// allocates, and the same call the same number of times, the first call of
// the process included (each test runs in a process of its own): the parser
// chose its implementation for this processor when the library loaded, so no
// call depends on memory for that. A twin allocates nothing when it succeeds
// (its result borrows the handle's texts), and only for its message when it
// fails.
TEST(FaultInjectionTest, TheAllocatorCountsTheLibraryAndTheParser) {
  for (const EntryCall& call : kEntryCalls) {
    SCOPED_TRACE(call.name);
    AllocationCount first;
    AllocationCount second;
    const Outcome outcome = run(call, 0, false, first);
    run(call, 0, false, second);
    EXPECT_EQ(first.all, second.all);
    if (call.on_handle) {
      EXPECT_EQ(first.all == 0, outcome.status == 0);
      continue;
    }
    EXPECT_GT(first.all, 0U);
    if (outcome.status == 0) {
      EXPECT_GT(first.nothrow, 0U) << "a successful call parses its law document";
    }
  }
}

void ExpectEveryFailureReported(bool and_after) {
  for (const EntryCall& call : kEntryCalls) {
    SCOPED_TRACE(call.name);
    AllocationCount count;
    const Outcome reference = run(call, 0, false, count);
    ASSERT_NE(reference.status, -1);
    for (std::uint64_t n = 1; n <= count.all; ++n) {
      AllocationCount ignored;
      const Outcome outcome = run(call, n, and_after, ignored);
      const bool as_if_nothing_failed = outcome.status == reference.status &&
                                        outcome.record == reference.record &&
                                        outcome.buffer == reference.buffer;
      if (as_if_nothing_failed) {
        continue;  // an allocation the standard library does without
      }
      ASSERT_EQ(outcome.status, 1) << "allocation " << n << " of " << count.all;
      EXPECT_EQ(outcome.text(), kOutOfMemory) << "allocation " << n << " of " << count.all;
      EXPECT_TRUE(outcome.record_untouched()) << "allocation " << n;
      EXPECT_TRUE(outcome.untouched_after_text()) << "allocation " << n;
    }
    // One past the last allocation nothing fails: the reference answer.
    const Outcome after = run(call, count.all + 1, and_after, count);
    EXPECT_EQ(after.status, reference.status);
    EXPECT_EQ(after.record, reference.record);
    EXPECT_EQ(after.buffer, reference.buffer);
  }
}

TEST(FaultInjectionTest, EachAllocationFailingAloneIsReported) { ExpectEveryFailureReported(false); }

// Memory that stays exhausted: the error path cannot allocate either.
TEST(FaultInjectionTest, AllocationsFailingFromOneOnAreReported) { ExpectEveryFailureReported(true); }

// Opening a handle with each of its allocations failing in turn (or from
// there on): status 1 with the out-of-memory text and *law untouched, or a
// handle as if nothing had failed; LeakSanitizer finds anything left behind.
void ExpectEveryFailureOfOpenReported(bool and_after) {
  TavroLaw* const kUntouched = reinterpret_cast<TavroLaw*>(std::uintptr_t{0xA5A5A5A5});
  auto open = [](std::uint64_t fail_at, bool after, TavroLaw*& law, std::vector<char>& buffer,
                 AllocationCount& count) {
    buffer.assign(kBufferLength, static_cast<char>(kMarker));
    arm_allocator(fail_at, after);
    const std::int32_t status = tavro_law_open(&law, buffer.data(), kBufferLength);
    count = disarm_allocator();
    return status;
  };
  TavroLaw* law = nullptr;
  std::vector<char> buffer;
  AllocationCount count;
  ASSERT_EQ(open(0, false, law, buffer, count), 0);
  tavro_law_close(law);
  EXPECT_GT(count.nothrow, 0U) << "opening parses the law documents";
  const std::uint64_t allocations = count.all;
  for (std::uint64_t n = 1; n <= allocations; ++n) {
    law = kUntouched;
    AllocationCount ignored;
    const std::int32_t status = open(n, and_after, law, buffer, ignored);
    if (status == 0) {
      EXPECT_NE(law, kUntouched);
      tavro_law_close(law);
      continue;  // an allocation the standard library does without
    }
    ASSERT_EQ(status, 1) << "allocation " << n << " of " << allocations;
    EXPECT_EQ(std::string(buffer.data()), kOutOfMemory) << "allocation " << n;
    EXPECT_EQ(law, kUntouched) << "allocation " << n;
  }
}

TEST(FaultInjectionTest, OpeningAHandleReportsEachFailedAllocation) {
  ExpectEveryFailureOfOpenReported(false);
}

TEST(FaultInjectionTest, OpeningAHandleReportsAllocationsFailingFromOneOn) {
  ExpectEveryFailureOfOpenReported(true);
}

}  // namespace
