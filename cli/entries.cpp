// Looking up the table of every calculation the command line offers (listed
// in entries/list.cpp), and what every entry's call shares.

#include "entries.hpp"

#include <cstring>

#include "values.hpp"

namespace tavro::cli {

namespace {

// The length of `text` without a UTF-8 sequence cut at its end.
std::size_t without_partial_character(const char* text, std::size_t length) {
  std::size_t start = length;
  while (start > 0 && (static_cast<unsigned char>(text[start - 1]) & 0xC0u) == 0x80u && length - start < 3) {
    --start;
  }
  if (start == 0) {
    return length;
  }
  const auto lead = static_cast<unsigned char>(text[start - 1]);
  const std::size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  const std::size_t have = length - start + 1;
  return lead >= 0xC0 && have < need ? start - 1 : length;
}

}  // namespace

std::string command_name(std::string_view key) {
  std::string name(key);
  for (char& c : name) {
    if (c == '_') {
      c = '-';
    }
  }
  return name;
}

std::string command_name(const Entry& entry) {
  return entry.command.empty() ? command_name(entry.name) : std::string(entry.command);
}

const Entry* find_entry(std::string_view name) {
  for (const Entry* entry : entries()) {
    if (entry->name == name || command_name(*entry) == name) {
      return entry;
    }
  }
  return nullptr;
}

std::string applies_when(const Entry& entry, const Request& request) {
  for (std::size_t i = 0; i < entry.fields.size(); ++i) {
    if (entry.fields[i].type == FieldType::Date) {
      return format_date(request.date(i));
    }
    if (entry.fields[i].type == FieldType::Year) {
      // A premium's year and month: the month it is for (「○月分」).
      if (i + 1 < entry.fields.size() && entry.fields[i + 1].type == FieldType::Month) {
        return std::to_string(request.number(i)) + "年" + std::to_string(request.number(i + 1)) + "月分";
      }
      return std::to_string(request.number(i)) + "年分";
    }
  }
  return {};
}

Outcome refused(std::int32_t status, const char* buffer) {
  Outcome outcome;
  outcome.status = status;
  if (status < 0) {
    // The command line always passes a record and a buffer: -1 is a fault of ours.
    outcome.error = "tavro: the library refused the arguments of the call (status -1)";
    return outcome;
  }
  const std::size_t length = strnlen(buffer, static_cast<std::size_t>(kErrorBufferLength));
  outcome.error.assign(buffer, without_partial_character(buffer, length));
  return outcome;
}

}  // namespace tavro::cli
