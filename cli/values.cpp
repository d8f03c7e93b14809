#include "values.hpp"

#include <charconv>
#include <limits>
#include <vector>

namespace tavro::cli {

std::string_view expectation(FieldType type) {
  switch (type) {
    case FieldType::Yen:
      return "a whole number of yen from 0 to 18446744073709551615";
    case FieldType::Count:
      return "a whole number from 0 to 18446744073709551615";
    case FieldType::SmallCount:
      return "a whole number from 0 to 4294967295";
    case FieldType::Code:
      return "a code from 0 to 4294967295";
    case FieldType::Mask:
      return "a bit mask from 0 to 18446744073709551615";
    case FieldType::Flag:
      return "true or false";
    case FieldType::Date:
      return "a date written YYYY-MM-DD";
    case FieldType::Year:
      return "a year from 0 to 65535";
    case FieldType::Month:
      return "a month from 0 to 255";
    case FieldType::Rate:
      return "a fraction N/D of whole numbers from 0 to 18446744073709551615";
    case FieldType::YenList:
      return "whole numbers of yen from 0 to 18446744073709551615";
    case FieldType::Records:
      return "records of values separated by colons";
  }
  return {};
}

std::string expectation(const InputField& field) {
  std::string text(expectation(field.type));
  if (field.type == FieldType::YenList) {
    text += std::string(", at most ") + std::to_string(field.capacity);
  }
  if (field.type == FieldType::Records) {
    text = "";
    for (std::size_t i = 0; i < field.elements.size(); ++i) {
      text += i == 0 ? "" : ":";
      for (const char c : field.elements[i].key) {
        text += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
      }
    }
    text += std::string(", at most ") + std::to_string(field.capacity) + " of them";
  }
  if (!field.names.empty()) {
    text += field.type == FieldType::Mask ? " or names separated by commas" : " or a name";
    if (!field.list.empty()) {
      text += std::string(" (--list-") + std::string(field.list) + ")";
    } else {
      for (std::size_t i = 0; i < field.names.size(); ++i) {
        text += i == 0 ? ": " : ", ";
        text += field.names[i].name;
      }
    }
  }
  return text;
}

namespace {

// The law's numbering as written in Japanese: 第17号の1 -> 17-1, 第4号 -> 4.
std::string law_number(std::string_view text) {
  constexpr std::string_view kDai = "第";
  constexpr std::string_view kGo = "号";
  constexpr std::string_view kNo = "の";
  if (!text.starts_with(kDai)) {
    return std::string(text);
  }
  text.remove_prefix(kDai.size());
  const std::size_t go = text.find(kGo);
  if (go == std::string_view::npos) {
    return {};
  }
  std::string number(text.substr(0, go));
  text.remove_prefix(go + kGo.size());
  if (text.starts_with(kNo)) {
    text.remove_prefix(kNo.size());
  }
  if (text.ends_with("文書")) {
    text.remove_suffix(std::string_view("文書").size());
  }
  if (!text.empty()) {
    number += "-";
    number += text;
  }
  return number;
}

// One value of a named field: its name, or its law's number when no other
// value shares that number.
std::expected<std::uint64_t, std::string> named_value(const InputField& field, std::string_view text) {
  for (const CodeName& name : field.names) {
    if (name.name == text) {
      return name.value;
    }
  }
  const std::string number = law_number(text);
  const CodeName* found = nullptr;
  std::string sharing;
  std::size_t count = 0;
  for (const CodeName& name : field.names) {
    if (!name.number.empty() && name.number == number) {
      found = &name;
      sharing += count++ == 0 ? "" : " or ";
      sharing += name.name;
    }
  }
  if (count == 1) {
    return found->value;
  }
  if (count > 1) {
    return std::unexpected(std::string("the law's number ") + number + " names more than one kind: give " +
                           sharing);
  }
  return std::unexpected(std::string("expected ") + expectation(field));
}

}  // namespace

std::expected<std::uint64_t, std::string> parse_code(const InputField& field, std::string_view text) {
  const auto number = parse_number(field.type, text);
  if (number || field.names.empty()) {
    return number;
  }
  if (field.type != FieldType::Mask) {
    return named_value(field, text);
  }
  std::uint64_t mask = 0;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    const std::string_view piece =
        text.substr(start, comma == std::string_view::npos ? comma : comma - start);
    const auto bit = named_value(field, piece);
    if (!bit) {
      return bit;
    }
    mask |= *bit;
    if (comma == std::string_view::npos) {
      return mask;
    }
    start = comma + 1;
  }
}

std::uint64_t largest(FieldType type) {
  switch (type) {
    case FieldType::Code:
    case FieldType::SmallCount:
      return std::numeric_limits<std::uint32_t>::max();
    case FieldType::Year:
      return std::numeric_limits<std::uint16_t>::max();
    case FieldType::Month:
      return std::numeric_limits<std::uint8_t>::max();
    default:
      return std::numeric_limits<std::uint64_t>::max();
  }
}

std::expected<std::uint64_t, std::string> parse_number(FieldType type, std::string_view text) {
  int base = 10;
  std::string_view digits = text;
  if (type == FieldType::Mask && (text.starts_with("0x") || text.starts_with("0X"))) {
    base = 16;
    digits.remove_prefix(2);
  }
  const auto is_digit = [base](char c) {
    return (c >= '0' && c <= '9') || (base == 16 && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
  };
  bool well_formed = !digits.empty();
  for (const char c : digits) {
    well_formed = well_formed && is_digit(c);
  }
  std::uint64_t value = 0;
  if (well_formed) {
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    if (error == std::errc{} && end == digits.data() + digits.size() && value <= largest(type)) {
      return value;
    }
  }
  return std::unexpected(std::string("expected ") + std::string(expectation(type)));
}

std::expected<void, std::string> parse_list(const InputField& field, std::size_t index, std::string_view text,
                                            Request& request) {
  const auto wrong = [&] {
    return std::unexpected(std::string("expected ") + expectation(field) + " separated by commas");
  };
  request.start_list(index);
  std::size_t count = 0;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    const std::string_view piece =
        text.substr(start, comma == std::string_view::npos ? comma : comma - start);
    const auto number = parse_number(FieldType::Yen, piece);
    if (!number || ++count > field.capacity || !request.append_to_list(index, *number)) {
      return wrong();
    }
    if (comma == std::string_view::npos) {
      return {};
    }
    start = comma + 1;
  }
}

std::expected<void, std::string> parse_record(const InputField& field, std::size_t index,
                                              std::string_view text, Request& request) {
  request.start_records(index);
  if (request.records(index).size() >= field.capacity * field.elements.size()) {
    return std::unexpected(std::string("more than ") + std::to_string(field.capacity) + " records");
  }
  // Appended only once every value of the record is read.
  std::vector<std::uint64_t> values(field.elements.size());
  std::size_t start = 0;
  for (std::size_t i = 0; i < field.elements.size(); ++i) {
    const std::size_t colon = text.find(':', start);
    const bool last = i + 1 == field.elements.size();
    if ((colon == std::string_view::npos) != last) {
      return std::unexpected(std::string("expected ") + expectation(field));
    }
    const std::string_view piece = text.substr(start, last ? std::string_view::npos : colon - start);
    const auto value = parse_code(field.elements[i], piece);
    if (!value) {
      return std::unexpected(std::string(field.elements[i].key) + ": " + value.error());
    }
    values[i] = *value;
    start = colon + 1;
  }
  for (const std::uint64_t value : values) {
    request.append_to_records(index, value);
  }
  return {};
}

std::expected<void, std::string> parse_rate(std::size_t index, std::string_view text, Request& request) {
  const std::size_t slash = text.find('/');
  if (slash != std::string_view::npos) {
    const auto numer = parse_number(FieldType::Count, text.substr(0, slash));
    const auto denom = parse_number(FieldType::Count, text.substr(slash + 1));
    if (numer && denom) {
      request.start_list(index);
      if (request.append_to_list(index, *numer) && request.append_to_list(index, *denom)) {
        return {};
      }
    }
  }
  return std::unexpected(std::string("expected ") + std::string(expectation(FieldType::Rate)));
}

std::expected<Date, std::string> parse_date(std::string_view text) {
  const auto digits = [&](std::size_t from, std::size_t count) {
    unsigned value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
      if (text[i] < '0' || text[i] > '9') {
        return -1;
      }
      value = value * 10 + static_cast<unsigned>(text[i] - '0');
    }
    return static_cast<int>(value);
  };
  if (text.size() == 10 && text[4] == '-' && text[7] == '-') {
    const int year = digits(0, 4);
    const int month = digits(5, 2);
    const int day = digits(8, 2);
    if (year >= 0 && month >= 0 && day >= 0) {
      return Date{static_cast<std::uint16_t>(year), static_cast<std::uint8_t>(month),
                  static_cast<std::uint8_t>(day)};
    }
  }
  return std::unexpected(std::string("expected ") + std::string(expectation(FieldType::Date)));
}

std::string format_date(Date date) {
  char text[16];
  const auto put = [&](char* at, unsigned value, int width) {
    for (int i = width - 1; i >= 0; --i) {
      at[i] = static_cast<char>('0' + value % 10);
      value /= 10;
    }
  };
  put(text, date.year, 4);
  text[4] = '-';
  put(text + 5, date.month, 2);
  text[7] = '-';
  put(text + 8, date.day, 2);
  return std::string(text, 10);
}

std::string field_name(const InputField& field, Naming naming) {
  return naming == Naming::Option ? std::string("--") + command_name(field.key) : std::string(field.key);
}

std::expected<void, std::string> complete(const Entry& entry, Request& request, Naming naming) {
  const auto& fields = entry.fields;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].part == kNoPart || !request.given(i)) {
      continue;
    }
    const auto part = static_cast<std::size_t>(fields[i].part);
    if (request.given(part) && request.number(part) == 0) {
      return std::unexpected(field_name(fields[i], naming) + " is given, but " +
                             field_name(fields[part], naming) + " is false");
    }
    request.set(part, 1);
  }
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].required && !request.given(i)) {
      return std::unexpected(std::string("missing ") + field_name(fields[i], naming));
    }
  }
  return {};
}

}  // namespace tavro::cli
