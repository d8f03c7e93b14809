// Feeds the command line's request readers arbitrary input: a batch line
// (JSON) or a subcommand's arguments (pieces split at NUL bytes). Whatever
// comes in:
//   - a batch line gets exactly one answer: one line of JSON, an object with
//     a "status", well-formed UTF-8, the same with the law handle `tavro
//     batch` shares as without one;
//   - arguments are either refused with a one-line UTF-8 message, or they
//     make a request whose call answers a record that prints as one line of
//     JSON and as UTF-8 text for people, or a refusal with a message.

#include <simdjson.h>
#include <tavro.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "answer.hpp"
#include "arguments.hpp"
#include "entry.hpp"
#include "fuzz_support.hpp"
#include "output.hpp"

namespace {

using tavro::fuzz::require;
using tavro::fuzz::require_message;

void require_json_object_line(std::string_view text, bool with_status) {
  require(!text.empty() && text.back() == '\n', "the answer does not end its line");
  require(text.find('\n') == text.size() - 1, "the answer is more than one line");
  require(tavro::fuzz::is_utf8(text), "the answer is not UTF-8");
  static simdjson::dom::parser parser;
  simdjson::dom::object object;
  require(!parser.parse(text.data(), text.size()).get_object().get(object),
          "the answer is not a JSON object");
  if (with_status) {
    simdjson::dom::element status;
    require(!object["status"].get(status), "the answer has no status");
  }
}

// One handle for the whole run, as for a batch stream (left open at exit).
const TavroLaw* shared_law() {
  static const TavroLaw* const law = [] {
    TavroLaw* opened = nullptr;
    char error[1024];
    require(tavro_law_open(&opened, error, sizeof error) == 0, "the law handle does not open");
    return opened;
  }();
  return law;
}

void fuzz_batch_line(std::string_view line) {
  static tavro::cli::RequestReader reader;
  const tavro::cli::Session per_call;
  std::string out;
  tavro::cli::answer(line, 1, reader, per_call, out);
  require_json_object_line(out, true);
  const tavro::cli::Session shared{shared_law()};
  std::string shared_out;
  tavro::cli::answer(line, 1, reader, shared, shared_out);
  require(shared_out == out, "the answer with the law handle differs from the one without");
}

void fuzz_arguments(std::uint8_t selector, std::string_view rest) {
  const auto entries = tavro::cli::entries();
  const tavro::cli::Entry& entry = *entries[selector % entries.size()];
  std::vector<std::string_view> args;
  std::size_t start = 0;
  while (start <= rest.size() && args.size() < 64) {
    const std::size_t end = rest.find('\0', start);
    args.push_back(rest.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) {
      break;
    }
    start = end + 1;
  }
  const auto command = tavro::cli::parse_entry_arguments(entry, args);
  if (!command) {
    require_message(command.error());
    return;
  }
  if (command->help) {
    return;
  }
  const tavro::cli::Session session;
  const tavro::cli::Outcome outcome = entry.call(command->request, session);
  if (outcome.status != 0) {
    require(outcome.status == 1, "a call answered a status other than 0 or 1");
    require_message(outcome.error);
    return;
  }
  require_json_object_line(tavro::cli::json_line(outcome.record), false);
  require(tavro::fuzz::is_utf8(tavro::cli::human_text(entry, {}, outcome.record)), "the table is not UTF-8");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) {
    return 0;
  }
  const std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
  if ((data[0] & 1u) == 0) {
    fuzz_batch_line(rest);
  } else {
    fuzz_arguments(data[1], rest);
  }
  return 0;
}
