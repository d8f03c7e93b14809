#include "help.hpp"

#include <tavro.h>

#include <algorithm>

#include "batch.hpp"
#include "output.hpp"

#ifndef TAVRO_VERSION
#error "TAVRO_VERSION names the version of tavro"
#endif

namespace tavro::cli {

namespace {

constexpr std::size_t kOptionColumn = 34;

// "  --option VALUE" padded to the description's column (or on a line of its own).
void option_line(std::string& out, const std::string& option, std::string_view description) {
  out += std::string("  ") + option;
  const std::size_t used = 2 + display_width(option);
  if (used + 2 > kOptionColumn) {
    out += "\n";
    out.append(kOptionColumn, ' ');
  } else {
    out.append(kOptionColumn - used, ' ');
  }
  out += description;
  out += '\n';
}

std::string_view placeholder(FieldType type) {
  switch (type) {
    case FieldType::Yen:
      return " YEN";
    case FieldType::Count:
    case FieldType::SmallCount:
      return " N";
    case FieldType::Year:
      return " YYYY";
    case FieldType::Month:
      return " MM";
    case FieldType::Rate:
      return " N/D";
    case FieldType::YenList:
      return " YEN,...";
    case FieldType::Records:
      return " VALUE:...";
    case FieldType::Code:
      return " CODE";
    case FieldType::Mask:
      return " MASK";
    case FieldType::Date:
      return " YYYY-MM-DD";
    case FieldType::Flag:
      return {};
  }
  return {};
}

std::string_view json_placeholder(FieldType type) {
  switch (type) {
    case FieldType::Yen:
      return "<yen>";
    case FieldType::Count:
    case FieldType::SmallCount:
      return "<count>";
    case FieldType::Year:
      return "<year>";
    case FieldType::Month:
      return "<month>";
    case FieldType::Rate:
      return "\"N/D\"";
    case FieldType::YenList:
      return "[<yen>, ...]";
    case FieldType::Records:
      return "[[<value>, ...], ...]";
    case FieldType::Code:
      return "<code>";
    case FieldType::Mask:
      return "<mask>";
    case FieldType::Date:
      return "\"YYYY-MM-DD\"";
    case FieldType::Flag:
      return "true";
  }
  return {};
}

constexpr std::string_view kExitStatus =
    "Exit status:\n"
    "  0  the result was written (batch: every line was answered)\n"
    "  1  the library refused the calculation (batch: the law could not be opened,\n"
    "     before any line was read): its message is on standard error, or with\n"
    "     --json on standard output as {\"status\": 1, \"message\": \"...\"}\n"
    "  2  bad usage (batch: some line was an invalid request)\n"
    "  3  the input could not be read or the output written\n"
    "A closed pipe on standard output (tavro batch | head -1) ends tavro by SIGPIPE,\n"
    "as it ends other filters: the shell reports 141.\n";

}  // namespace

std::string program_help() {
  std::string out;
  out += "tavro: amounts fixed by Japanese law, computed by libtavro.\n\n";
  out += "Usage:\n";
  out += "  tavro COMMAND [OPTIONS]      one calculation: a table for people, or --json\n";
  out += "  tavro batch [--threads N]    JSON Lines in, one JSON line out per request, in order\n";
  out += "  tavro COMMAND --help         the options of a command\n";
  out += "  tavro --version              the versions of tavro and of its C interface\n\n";
  out += "Commands:\n";
  for (const Entry* entry : entries()) {
    option_line(out, command_name(*entry), entry->summary);
  }
  option_line(out, "batch", "answer a stream of JSON requests (tavro batch --help)");
  out += "\n";
  out +=
      "Amounts are whole yen, written in digits only (no sign, no separator, no\n"
      "fraction); dates are YYYY-MM-DD. Every amount is checked against its C type\n"
      "before the library is called. The library chooses the law in force on the date.\n\n";
  out += kExitStatus;
  return out;
}

std::string entry_help(const Entry& entry) {
  const std::string command = command_name(entry);
  std::string out;
  out += std::string("tavro ") + command + ": " + std::string(entry.summary) + ".\n\n";
  out += std::string("Usage: tavro ") + command + " [OPTIONS]\n\nOptions:\n";
  for (const InputField& field : entry.fields) {
    std::string option = std::string("--") + command_name(field.key);
    if (!field.alias.empty()) {
      option += std::string(", --") + std::string(field.alias);
    }
    option += field.names.empty() ? placeholder(field.type)
                                  : std::string_view(field.type == FieldType::Mask ? " NAME,..." : " NAME");
    std::string description(field.help);
    if (field.required) {
      description += " (required)";
    }
    option_line(out, option, description);
  }
  for (const InputField& field : entry.fields) {
    if (!field.list.empty()) {
      option_line(out, std::string("--list-") + std::string(field.list),
                  std::string("print the names, codes and law's numbers of --") + command_name(field.key));
    }
  }
  option_line(out, "--json", "print the result record as one JSON object; its keys are the C field names");
  option_line(out, "-h, --help", "print this help");
  out += std::string("\nThe same request for tavro batch, one line:\n  {\"entry\": \"") +
         std::string(entry.name) + "\"";
  for (const InputField& field : entry.fields) {
    const std::string_view value = field.names.empty()             ? json_placeholder(field.type)
                                   : field.type == FieldType::Mask ? std::string_view("\"<name>,...\"")
                                                                   : std::string_view("\"<name>\"");
    out += std::string(", \"") + std::string(field.key) + "\": " + std::string(value);
  }
  out += "}\n  (optional keys may be left out; a flag is true or false)\n\n";
  out += std::string("Example:\n  tavro ") + command + " " + std::string(entry.example) + "\n\n";
  out += kExitStatus;
  return out;
}

std::string batch_help() {
  std::string out;
  out += "tavro batch: answer JSON requests, one a line, in input order.\n\n";
  out += "Usage: tavro batch [--threads N] [--progress | --no-progress] < requests.jsonl\n\n";
  out += "Options:\n";
  option_line(out, "--threads N",
              "compute with N threads (1 to 256, default 1); the output keeps the input order");
  option_line(out, "--progress", "always show the progress line on standard error");
  option_line(out, "--no-progress", "never show it (by default: on a terminal, after a second)");
  option_line(out, "-h, --help", "print this help");
  out +=
      "\nEach line is a JSON object: \"entry\" names the calculation and the other keys are\n"
      "the facts, by their C names (tavro COMMAND --help shows each entry's request).\n"
      "An optional \"id\" (a string or an integer), wherever it stands, is echoed in the\n"
      "answer, even to a line that is too long or not JSON when the id can still be found.\n"
      "Codes may be given by the names the command line takes (\"column\": \"otsu\").\n"
      "A UTF-8 byte order mark at the start of the stream is skipped.\n\n"
      "  {\"entry\": \"income_tax\", \"taxable_income\": 5000000, \"date\": \"2024-04-01\", "
      "\"apply_reconstruction_tax\": true}\n\n"
      "Entries:";
  for (const Entry* entry : entries()) {
    out += ' ';
    out += entry->name;
  }
  out +=
      "\n\nEach answer is one line, in the order of the requests:\n"
      "  {\"status\": 0, <the result record, keys as with --json>}\n"
      "  {\"status\": 1, \"error\": \"<the library's Japanese message>\"}\n"
      "  {\"status\": \"invalid_request\", \"line\": N, \"error\": \"<what is wrong>\"}\n"
      "A line that cannot be read as a request (not JSON, an unknown entry or key, a\n"
      "missing fact, a value of the wrong type or out of range, an empty line, a line\n"
      "over 1 MiB) is answered as an invalid request and the stream goes on.\n"
      "Answers are written as soon as they are known when the input pauses, so tavro\n"
      "batch can serve as a co-process. Memory stays bounded whatever the input's size.\n\n"
      "Exit status:\n"
      "  0  every line was answered with a result or the library's refusal\n"
      "  2  some line was an invalid request (bad usage of the command too)\n"
      "  3  the input could not be read or the output written\n"
      "A closed pipe on standard output (tavro batch | head -1) ends tavro by SIGPIPE,\n"
      "as it ends other filters: the shell reports 141.\n";
  return out;
}

std::string list_text(const InputField& field) {
  const bool mask = field.type == FieldType::Mask;
  bool numbered = false;
  std::size_t name_width = 4;
  for (const CodeName& name : field.names) {
    numbered = numbered || !name.number.empty();
    name_width = std::max(name_width, name.name.size());
  }
  const auto pad = [](std::string& out, std::string_view text, std::size_t width) {
    out += text;
    out.append(width > text.size() ? width - text.size() : 0, ' ');
    out += "  ";
  };
  std::string out;
  pad(out, mask ? "bit" : "code", mask ? 5 : 4);
  if (numbered) {
    pad(out, "law", 5);
  }
  pad(out, "name", name_width);
  out += "名称\n";
  for (const CodeName& name : field.names) {
    std::string code;
    if (mask) {
      constexpr char kDigits[] = "0123456789abcdef";
      code = "0x";
      for (int shift = 8; shift >= 0; shift -= 4) {
        code += kDigits[(name.value >> shift) & 0xFu];
      }
      pad(out, code, 5);
    } else {
      code = std::to_string(name.value);
      out.append(code.size() < 4 ? 4 - code.size() : 0, ' ');
      out += code + "  ";
    }
    if (numbered) {
      pad(out, name.number, 5);
    }
    pad(out, name.name, name_width);
    out += name.label;
    out += '\n';
  }
  return out;
}

std::string version_text() {
  const std::uint32_t loaded = tavro_c_ffi_version();
  std::string out = "tavro " TAVRO_VERSION "\n";
  out += std::string("C interface ") + std::to_string(TAVRO_C_FFI_VERSION) +
         " (library loaded: " + std::to_string(loaded) + ")\n";
  return out;
}

}  // namespace tavro::cli
