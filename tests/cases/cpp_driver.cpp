// The C++ leg of the worked cases (tests/cases/run_cases.py --cpp-driver): reads
// tavro batch requests as JSON Lines on standard input and answers each twice,
// through the free function tavro::<entry>(...) and through a tavro::Law
// member, each line in the batch's answer form (Python's json.dumps spacing,
// UTF-8 as is). A request tavro.hpp cannot be called with (a number beyond
// its field's C type, a key the entry does not have) is answered
// {"skipped": why}, twice.
//
// What is entry-specific (stating a request through tavro.hpp, writing a
// result as the C record's JSON) is generated from the declarations in
// cpp_driver_entries.hpp; this file holds only reading and writing JSON.

#include <simdjson.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "tavro.hpp"

namespace cases {

namespace dom = simdjson::dom;

// A request fact C++ cannot state; the case is skipped with this reason.
struct Unstatable {
  std::string reason;
};

// One request's facts by key; a key given as null counts as left out.
class Request {
 public:
  explicit Request(std::map<std::string, dom::element, std::less<>> facts) : facts_(std::move(facts)) {}

  [[nodiscard]] bool given(std::string_view key) const {
    const auto found = facts_.find(key);
    return found != facts_.end() && !found->second.is_null();
  }

  // Every key is one of the entry's facts.
  void only(std::span<const std::string_view> keys) const {
    for (const auto& [key, value] : facts_) {
      if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
        throw Unstatable{std::string("no fact ") + key};
      }
    }
  }

  template <class T>
  [[nodiscard]] T number(std::string_view key, T fallback = 0) const {
    if (!given(key)) {
      return fallback;
    }
    return in_range<T>(key, element(key));
  }

  [[nodiscard]] bool flag(std::string_view key) const {
    if (!given(key)) {
      return false;
    }
    bool value = false;
    if (element(key).get_bool().get(value)) {
      throw Unstatable{std::string(key) + " is no boolean"};
    }
    return value;
  }

  // YYYY-MM-DD as written, unchecked: tavro::Date holds any day, the library judges it.
  [[nodiscard]] tavro::Date date(std::string_view key) const {
    if (!given(key)) {
      return {};
    }
    std::string_view text;
    if (element(key).get_string().get(text)) {
      throw Unstatable{std::string(key) + " is no string"};
    }
    const auto part = [&](std::size_t at, std::size_t length, unsigned& out) {
      const char* first = text.data() + at;
      const auto [end, error] = std::from_chars(first, first + length, out);
      return error == std::errc() && end == first + length;
    };
    unsigned year = 0;
    unsigned month = 0;
    unsigned day = 0;
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !part(0, 4, year) || !part(5, 2, month) ||
        !part(8, 2, day)) {
      throw Unstatable{std::string(key) + " is no YYYY-MM-DD date"};
    }
    return tavro::Date{static_cast<std::uint16_t>(year), static_cast<std::uint8_t>(month),
                       static_cast<std::uint8_t>(day)};
  }

  // "N/D" as written; the library judges a zero denominator.
  [[nodiscard]] tavro::Rate rate(std::string_view key) const {
    std::string_view text;
    if (element(key).get_string().get(text)) {
      throw Unstatable{std::string(key) + " is no string"};
    }
    const std::size_t slash = text.find('/');
    std::uint64_t numer = 0;
    std::uint64_t denom = 0;
    const auto part = [](std::string_view digits, std::uint64_t& out) {
      const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), out);
      return !digits.empty() && error == std::errc() && end == digits.data() + digits.size();
    };
    if (slash == std::string_view::npos || !part(text.substr(0, slash), numer) ||
        !part(text.substr(slash + 1), denom)) {
      throw Unstatable{std::string(key) + " is no N/D fraction"};
    }
    return tavro::Rate{numer, denom};
  }

  // An array of records, each an array of `size` values.
  [[nodiscard]] std::vector<std::vector<dom::element>> records(std::string_view key, std::size_t size) const {
    std::vector<std::vector<dom::element>> out;
    if (!given(key)) {
      return out;
    }
    dom::array array;
    if (element(key).get_array().get(array)) {
      throw Unstatable{std::string(key) + " is no list"};
    }
    for (const dom::element item : array) {
      dom::array values;
      if (item.get_array().get(values) || values.size() != size) {
        throw Unstatable{std::string(key) + " holds no array of " + std::to_string(size) + " values"};
      }
      out.emplace_back(values.begin(), values.end());
    }
    return out;
  }

  [[nodiscard]] std::vector<std::uint64_t> list(std::string_view key) const {
    std::vector<std::uint64_t> out;
    if (!given(key)) {
      return out;
    }
    dom::array array;
    if (element(key).get_array().get(array)) {
      throw Unstatable{std::string(key) + " is no list"};
    }
    for (const dom::element item : array) {
      out.push_back(in_range<std::uint64_t>(key, item));
    }
    return out;
  }

 private:
  [[nodiscard]] dom::element element(std::string_view key) const { return facts_.find(key)->second; }

 public:
  template <class T>
  [[nodiscard]] static T in_range(std::string_view key, dom::element value) {
    std::uint64_t number = 0;
    if (value.get_uint64().get(number) || number > std::numeric_limits<T>::max()) {
      throw Unstatable{std::string(key) + " is no whole number its C type holds"};
    }
    return static_cast<T>(number);
  }

 private:
  std::map<std::string, dom::element, std::less<>> facts_;
};

// A JSON object as Python's json.dumps(..., ensure_ascii=False) writes it.
class Json {
 public:
  void number(std::string_view key, std::uint64_t value) {
    name(key);
    out_ += std::to_string(value);
  }
  void integer(std::string_view key, std::int64_t value) {
    name(key);
    out_ += std::to_string(value);
  }
  void text(std::string_view key, std::string_view value) {
    name(key);
    quote(value);
  }
  void rate(std::string_view numer, std::string_view denom, const tavro::Rate& value) {
    number(numer, value.numer);
    number(denom, value.denom);
  }
  // No rate is written as 0/0, as the C record holds it.
  void rate(std::string_view numer, std::string_view denom, const std::optional<tavro::Rate>& value) {
    rate(numer, denom, value.value_or(tavro::Rate{0, 0}));
  }
  void date(const tavro::Date& value) {
    number("year", value.year);
    number("month", value.month);
    number("day", value.day);
  }
  void list(std::string_view key, const std::vector<std::uint64_t>& values) {
    name(key);
    out_ += '[';
    for (std::size_t i = 0; i < values.size(); ++i) {
      out_ += i == 0 ? "" : ", ";
      out_ += std::to_string(values[i]);
    }
    out_ += ']';
  }
  template <class Nested>
  void object(std::string_view key, const Nested& value) {
    name(key);
    Json nested;
    write_fields(nested, value);  // generated, found by argument-dependent lookup
    out_ += nested.str();
  }
  template <class Element>
  void table(std::string_view key, const std::vector<Element>& elements) {
    name(key);
    out_ += '[';
    for (std::size_t i = 0; i < elements.size(); ++i) {
      out_ += i == 0 ? "" : ", ";
      Json element;
      write_fields(element, elements[i]);  // generated, found by argument-dependent lookup
      out_ += element.str();
    }
    out_ += ']';
  }

  template <class Record>
  void record(std::string_view key, const Record& value) {
    name(key);
    Json inner;
    write_fields(inner, value);  // generated, found by argument-dependent lookup
    out_ += inner.str();
  }

  [[nodiscard]] std::string str() const { return std::string("{") + out_ + "}"; }

 private:
  void name(std::string_view key) {
    if (!out_.empty()) {
      out_ += ", ";
    }
    quote(key);
    out_ += ": ";
  }

  void quote(std::string_view text) {
    out_ += '"';
    for (const char ch : text) {
      switch (ch) {
        case '"':
          out_ += "\\\"";
          break;
        case '\\':
          out_ += "\\\\";
          break;
        case '\n':
          out_ += "\\n";
          break;
        case '\r':
          out_ += "\\r";
          break;
        case '\t':
          out_ += "\\t";
          break;
        case '\b':
          out_ += "\\b";
          break;
        case '\f':
          out_ += "\\f";
          break;
        default:
          if (static_cast<unsigned char>(ch) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(ch));
            out_ += escaped;
          } else {
            out_ += ch;
          }
      }
    }
    out_ += '"';
  }

  std::string out_;
};

// The two answers of a request: per call, then through the law handle.
using Answers = std::pair<std::string, std::string>;

template <class T>
[[nodiscard]] std::string answer(const tavro::Result<T>& result) {
  Json json;
  if (result) {
    json.number("status", 0);
    write_fields(json, *result);
  } else {
    json.integer("status", static_cast<std::int64_t>(result.error().status));
    json.text("error", result.error().message);
  }
  return json.str();
}

}  // namespace cases

#include "cpp_driver_entries.hpp"

namespace {

namespace dom = simdjson::dom;

std::string skipped(std::string_view reason) {
  cases::Json json;
  json.text("skipped", reason);
  return json.str();
}

// The answers of one request line.
cases::Answers answer_line(dom::parser& parser, const std::string& line, const tavro::Law& law) {
  dom::object object;
  if (parser.parse(line).get_object().get(object)) {
    return {skipped("not a JSON object"), skipped("not a JSON object")};
  }
  std::map<std::string, dom::element, std::less<>> facts;
  std::string_view entry;
  for (const auto [key, value] : object) {
    if (key == "entry") {
      if (value.get_string().get(entry)) {
        return {skipped("entry is no string"), skipped("entry is no string")};
      }
    } else if (key != "id") {
      facts.emplace(std::string(key), value);
    }
  }
  try {
    const cases::Request request(std::move(facts));
    if (auto answers = cases::answer_request(entry, request, law)) {
      return *std::move(answers);
    }
    const std::string reason = std::string("no entry ") + std::string(entry);
    return {skipped(reason), skipped(reason)};
  } catch (const cases::Unstatable& unstatable) {
    return {skipped(unstatable.reason), skipped(unstatable.reason)};
  }
}

}  // namespace

int main() {
  auto law = tavro::Law::open();
  if (!law) {
    std::cerr << "tavro::Law::open: " << law.error().message << '\n';
    return 1;
  }
  dom::parser parser;
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) {
      continue;
    }
    const auto [per_call, twin] = answer_line(parser, line, *law);
    std::cout << per_call << '\n' << twin << '\n';
  }
  return std::cout.flush() ? 0 : 1;
}
