// tavro: the command line of libtavro.

#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "arguments.hpp"
#include "batch.hpp"
#include "entry.hpp"
#include "help.hpp"
#include "output.hpp"
#include "values.hpp"

namespace {

using namespace tavro::cli;

constexpr int kRefused = 1;
constexpr int kUsage = 2;
constexpr int kInputOutput = 3;

// Writes `text` to standard output; an output that cannot be written is an
// error of its own.
int print(const std::string& text) {
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    std::fputs("tavro: cannot write the output\n", stderr);
    return kInputOutput;
  }
  return 0;
}

int usage_error(std::string_view command, const std::string& message) {
  const std::string prefix = command.empty() ? "tavro" : std::string("tavro ") + std::string(command);
  std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", prefix.c_str(), message.c_str(), prefix.c_str());
  return kUsage;
}

int run_entry(const Entry& entry, std::span<const std::string_view> args) {
  const std::string command = command_name(entry);
  const auto parsed = parse_entry_arguments(entry, args);
  if (!parsed) {
    return usage_error(command, parsed.error());
  }
  if (parsed->help) {
    return print(entry_help(entry));
  }
  if (parsed->list != nullptr) {
    return print(list_text(*parsed->list));
  }
  const Session session;
  const Outcome outcome = entry.call(parsed->request, session);
  if (outcome.status != 0) {
    if (parsed->json) {
      // A program reading the JSON gets the refusal as JSON too.
      std::string line = "{\"status\": " + std::to_string(outcome.status) + ", \"message\": ";
      append_json_string(line, outcome.error);
      line += "}\n";
      const int printed = print(line);
      return printed != 0 ? printed : kRefused;
    }
    std::fprintf(stderr, "%s\n", outcome.error.c_str());
    return kRefused;
  }
  return print(parsed->json ? json_line(outcome.record)
                            : human_text(entry, applies_when(entry, parsed->request), outcome.record));
}

int run_batch_command(std::span<const std::string_view> args) {
  BatchCommand command;
  std::string error;
  if (!parse_batch_arguments(args, command, error)) {
    return usage_error("batch", error);
  }
  if (command.help) {
    return print(batch_help());
  }
  return run_batch(STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO, command.options);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : argc), argv + argc);
  if (args.empty()) {
    std::fputs(program_help().c_str(), stderr);
    return kUsage;
  }
  const std::string_view command = args[0];
  const std::span<const std::string_view> rest = std::span(args).subspan(1);
  if (command == "--help" || command == "-h" || command == "help") {
    if (command == "help" && !rest.empty()) {
      if (rest[0] == "batch") {
        return print(batch_help());
      }
      if (const Entry* entry = find_entry(rest[0]); entry != nullptr) {
        return print(entry_help(*entry));
      }
      return usage_error({}, std::string("unknown command \"") + std::string(rest[0]) + "\"");
    }
    return print(program_help());
  }
  if (command == "--version") {
    return print(version_text());
  }
  if (command == "batch") {
    return run_batch_command(rest);
  }
  if (const Entry* entry = find_entry(command); entry != nullptr) {
    return run_entry(*entry, rest);
  }
  std::string quoted;
  append_json_string(quoted, command);
  return usage_error({}, (command.starts_with("-") ? "unknown option " : "unknown command ") + quoted);
}
