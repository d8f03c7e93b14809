// The command line's calls in a session holding a law handle, as `tavro batch`
// makes them, against the same calls without one, as a subcommand makes them.

#include <gtest/gtest.h>
#include <tavro.h>
#include <unistd.h>

#include <string>
#include <string_view>
#include <vector>

#include "../reliability/failing_allocator.hpp"
#include "arguments.hpp"
#include "batch.hpp"
#include "entry.hpp"
#include "output.hpp"

namespace {

using namespace tavro::cli;

struct Answer {
  std::int32_t status = 0;
  std::string text;  // the JSON record, or the message
  std::uint64_t allocations = 0;
};

Answer call(const Entry& entry, const Request& request, const Session& session) {
  tavro::reliability::arm_allocator(0);
  const Outcome outcome = entry.call(request, session);
  const std::uint64_t allocations = tavro::reliability::disarm_allocator().all;
  return {outcome.status, outcome.status == 0 ? json_line(outcome.record) : outcome.error, allocations};
}

// Every entry on its --help example, and on the same facts dated before any
// law it knows: with the handle the same record or the same message, and for
// the result fewer allocations, since no law document is parsed for it.
TEST(CliSessionTest, EveryEntryAnswersAlikeWithTheLawHandleWithoutParsingTheLaw) {
  TavroLaw* law = nullptr;
  char error[1024];
  ASSERT_EQ(tavro_law_open(&law, error, sizeof error), 0) << error;
  const Session per_call;
  const Session shared{law};
  for (const Entry* entry : entries()) {
    SCOPED_TRACE(entry->name);
    std::vector<std::string> words;
    for (std::string_view rest = entry->example; !rest.empty();) {
      const std::size_t space = rest.find(' ');
      words.emplace_back(rest.substr(0, space));
      rest = space == std::string_view::npos ? std::string_view{} : rest.substr(space + 1);
    }
    const std::vector<std::string_view> args(words.begin(), words.end());
    auto command = parse_entry_arguments(*entry, args);
    ASSERT_TRUE(command.has_value()) << command.error();

    const Answer alone = call(*entry, command->request, per_call);
    const Answer with_law = call(*entry, command->request, shared);
    EXPECT_EQ(alone.status, 0) << alone.text;
    EXPECT_EQ(with_law.status, alone.status);
    EXPECT_EQ(with_law.text, alone.text);
    EXPECT_LT(with_law.allocations, alone.allocations);

    for (std::size_t i = 0; i < entry->fields.size(); ++i) {
      if (entry->fields[i].type == FieldType::Date) {
        command->request.set_date(i, {1900, 1, 1});
      } else if (entry->fields[i].type == FieldType::Year) {
        command->request.set(i, 1900);
      }
    }
    const Answer refused_alone = call(*entry, command->request, per_call);
    const Answer refused_with_law = call(*entry, command->request, shared);
    EXPECT_EQ(refused_alone.status, 1);
    EXPECT_FALSE(refused_alone.text.empty());
    EXPECT_EQ(refused_with_law.status, refused_alone.status);
    EXPECT_EQ(refused_with_law.text, refused_alone.text);
  }
  tavro_law_close(law);
}

struct Pipe {
  int ends[2] = {-1, -1};
  Pipe() { EXPECT_EQ(pipe(ends), 0); }
  ~Pipe() {
    close(ends[0]);
    close(ends[1]);
  }
  void close_writing() {
    close(ends[1]);
    ends[1] = -1;
  }
  std::string drain() {
    close_writing();
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = read(ends[0], buffer, sizeof buffer)) > 0;) {
      text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
  }
};

// A law that cannot be opened (here its first allocation fails) ends the
// batch with status 1 and the library's message, before any line is read.
TEST(CliSessionTest, BatchWhoseLawDoesNotOpenExitsOneBeforeReading) {
  Pipe input;
  Pipe output;
  Pipe errors;
  const std::string request = R"({"entry": "income_tax", "taxable_income": 5000000, "date": "2024-04-01"})"
                              "\n";
  ASSERT_EQ(write(input.ends[1], request.data(), request.size()), static_cast<ssize_t>(request.size()));
  input.close_writing();  // a batch that read would find the line and its end
  tavro::reliability::arm_allocator(1);
  const int status = run_batch(input.ends[0], output.ends[1], errors.ends[1], BatchOptions{});
  tavro::reliability::disarm_allocator();
  EXPECT_EQ(status, 1);
  EXPECT_EQ(output.drain(), "");
  EXPECT_EQ(input.drain(), request);
  // The message is the library's own for that failure.
  TavroLaw* law = nullptr;
  char expected[1024];
  tavro::reliability::arm_allocator(1);
  const std::int32_t opened = tavro_law_open(&law, expected, sizeof expected);
  tavro::reliability::disarm_allocator();
  ASSERT_EQ(opened, 1);
  EXPECT_EQ(errors.drain(), std::string("tavro batch: ") + expected + "\n");
}

}  // namespace
