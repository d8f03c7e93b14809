#include "json_request.hpp"

#include <simdjson.h>

#include <bitset>
#include <cstring>
#include <vector>

#include "output.hpp"
#include "values.hpp"

namespace tavro::cli {

namespace dom = simdjson::dom;

struct RequestReader::State {
  dom::parser parser;
  std::vector<char> padded;
};

RequestReader::RequestReader() : state_(std::make_unique<State>()) {}
RequestReader::~RequestReader() = default;

namespace {

std::string quoted(std::string_view text) {
  std::string out;
  append_json_string(out, text);
  return out;
}

std::string_view kind_of(dom::element_type type) {
  switch (type) {
    case dom::element_type::ARRAY:
      return "an array";
    case dom::element_type::OBJECT:
      return "an object";
    case dom::element_type::INT64:
    case dom::element_type::UINT64:
      return "an integer";
    case dom::element_type::DOUBLE:
      return "a number with a fraction or an exponent";
    case dom::element_type::STRING:
      return "a string";
    case dom::element_type::BOOL:
      return "a boolean";
    case dom::element_type::NULL_VALUE:
      return "null";
  }
  return "a value";
}

// The value of one field, or what was wrong with it.
std::expected<std::uint64_t, std::string> field_value(const InputField& field, dom::element value) {
  const dom::element_type type = value.type();
  const auto wrong = [&](std::string found) {
    return std::unexpected(std::string(field.key) + ": expected " + expectation(field) + ", found " + found);
  };
  switch (field.type) {
    case FieldType::Flag:
      if (type == dom::element_type::BOOL) {
        return bool(value) ? 1u : 0u;
      }
      return wrong(std::string(kind_of(type)));
    case FieldType::Date:
      if (type == dom::element_type::STRING) {
        const std::string_view text(value);
        if (const auto date = parse_date(text)) {
          return (std::uint64_t{date->year} << 16) | (std::uint64_t{date->month} << 8) | date->day;
        }
        return wrong(quoted(text));
      }
      return wrong(std::string(kind_of(type)));
    case FieldType::Code:
    case FieldType::Mask:
      if (type == dom::element_type::STRING && !field.names.empty()) {
        const std::string_view text(value);
        const auto code = parse_code(field, text);
        if (code) {
          return *code;
        }
        return std::unexpected(std::string(field.key) + ": " + code.error() + ", found " + quoted(text));
      }
      break;
    default:
      break;
  }
  if (type == dom::element_type::INT64) {
    const std::int64_t number(value);
    if (number < 0) {
      return wrong(std::to_string(number));
    }
    const auto unsigned_number = static_cast<std::uint64_t>(number);
    if (unsigned_number > largest(field.type)) {
      return wrong(std::to_string(unsigned_number));
    }
    return unsigned_number;
  }
  if (type == dom::element_type::UINT64) {
    const std::uint64_t number(value);
    if (number > largest(field.type)) {
      return wrong(std::to_string(number));
    }
    return number;
  }
  return wrong(std::string(kind_of(type)));
}

// A list field: a JSON array of numbers in the range of a yen amount, at
// most the field's capacity of them.
std::expected<void, std::string> list_value(const InputField& field, std::size_t index, dom::element value,
                                            Request& request) {
  dom::array array;
  if (value.get_array().get(array)) {
    return std::unexpected(std::string(field.key) + ": expected an array of " + expectation(field) +
                           ", found " + std::string(kind_of(value.type())));
  }
  const InputField element{field.key, FieldType::Yen, false, {}};
  request.start_list(index);
  std::size_t count = 0;
  for (const dom::element item : array) {
    const auto number = field_value(element, item);
    if (!number) {
      return std::unexpected(number.error());
    }
    if (++count > field.capacity || !request.append_to_list(index, *number)) {
      return std::unexpected(std::string(field.key) + ": expected " + expectation(field) + ", found " +
                             std::to_string(array.size()) + " values");
    }
  }
  return {};
}

// A Records field: a JSON array of records, each an array of its element
// fields' values in their order, at most the field's capacity of records.
std::expected<void, std::string> records_value(const InputField& field, std::size_t index, dom::element value,
                                               Request& request) {
  const auto wrong = [&](std::string found) {
    std::string shape;
    for (const InputField& element : field.elements) {
      shape += shape.empty() ? "[" : ", ";
      shape += element.key;
    }
    return std::unexpected(std::string(field.key) + ": expected an array of " + shape + "] arrays, at most " +
                           std::to_string(field.capacity) + ", found " + found);
  };
  dom::array array;
  if (value.get_array().get(array)) {
    return wrong(std::string(kind_of(value.type())));
  }
  if (array.size() > field.capacity) {
    return wrong(std::to_string(array.size()) + " records");
  }
  request.start_records(index);
  for (const dom::element item : array) {
    dom::array record;
    if (item.get_array().get(record)) {
      return wrong(std::string(kind_of(item.type())));
    }
    if (record.size() != field.elements.size()) {
      return wrong(std::string("an array of ") + std::to_string(record.size()) + " values");
    }
    std::size_t i = 0;
    for (const dom::element v : record) {
      const auto number = field_value(field.elements[i++], v);
      if (!number) {
        return std::unexpected(std::string(field.key) + "." + number.error());
      }
      request.append_to_records(index, *number);
    }
  }
  return {};
}

// A rate field: a JSON string "N/D".
std::expected<void, std::string> rate_value(const InputField& field, std::size_t index, dom::element value,
                                            Request& request) {
  if (value.type() != dom::element_type::STRING) {
    return std::unexpected(std::string(field.key) + ": expected " + expectation(field) + ", found " +
                           std::string(kind_of(value.type())));
  }
  const std::string_view text(value);
  if (const auto rate = parse_rate(index, text, request); !rate) {
    return std::unexpected(std::string(field.key) + ": " + rate.error() + ", found " + quoted(text));
  }
  return {};
}

}  // namespace

std::string find_id(std::string_view line) {
  // Walks the line's strings and punctuation as JSON would; a string "id"
  // followed by a colon names the id, which is taken when it is a whole
  // string or integer.
  std::size_t at = 0;
  const auto skip_space = [&] {
    while (at < line.size() &&
           (line[at] == ' ' || line[at] == '\t' || line[at] == '\r' || line[at] == '\n')) {
      ++at;
    }
  };
  // The string starting at `at` (its opening quote), decoded; false when it
  // is not whole or holds an escape this scan does not decode.
  const auto string_at = [&](std::string& text) {
    text.clear();
    bool whole = true;
    for (++at; at < line.size(); ++at) {
      const char c = line[at];
      if (c == '"') {
        ++at;
        return whole;
      }
      if (static_cast<unsigned char>(c) < 0x20) {
        whole = false;
      } else if (c == '\\') {
        if (++at == line.size()) {
          return false;
        }
        switch (line[at]) {
          case '"':
          case '\\':
          case '/':
            text += line[at];
            break;
          case 'b':
            text += '\b';
            break;
          case 'f':
            text += '\f';
            break;
          case 'n':
            text += '\n';
            break;
          case 'r':
            text += '\r';
            break;
          case 't':
            text += '\t';
            break;
          default:
            whole = false;
        }
      } else {
        text += c;
      }
    }
    return false;
  };
  std::string text;
  while (at < line.size()) {
    if (line[at] != '"') {
      ++at;
      continue;
    }
    const bool whole = string_at(text);
    if (!whole || text != "id") {
      continue;
    }
    skip_space();
    if (at == line.size() || line[at] != ':') {
      continue;
    }
    ++at;
    skip_space();
    if (at < line.size() && line[at] == '"') {
      if (string_at(text)) {
        return cli::quoted(text);
      }
      continue;
    }
    const std::size_t start = at;
    if (at < line.size() && line[at] == '-') {
      ++at;
    }
    const std::size_t digits = at;
    while (at < line.size() && line[at] >= '0' && line[at] <= '9') {
      ++at;
    }
    // A whole integer: some digits, no leading zero, ended by what may follow a value.
    const bool ended = at < line.size() && (line[at] == ',' || line[at] == '}' || line[at] == ' ' ||
                                            line[at] == '\t' || line[at] == '\r');
    const std::size_t count = at - digits;
    if (ended && count > 0 && count <= 18 && (count == 1 || line[digits] != '0') &&
        !(count == 1 && line[digits] == '0' && digits != start)) {
      return std::string(line.substr(start, at - start));
    }
  }
  return {};
}

std::expected<JsonRequest, RequestFailure> RequestReader::read(std::string_view line, std::string& id) {
  const auto fail = [](std::string message) { return std::unexpected(RequestFailure{std::move(message)}); };
  std::vector<char>& padded = state_->padded;
  padded.resize(line.size() + simdjson::SIMDJSON_PADDING);
  std::memcpy(padded.data(), line.data(), line.size());
  dom::element document;
  if (line.find_first_not_of(" \t") == std::string_view::npos) {
    return fail("an empty line is not a request");
  }
  if (const auto error = state_->parser.parse(padded.data(), line.size(), false).get(document); error) {
    id = find_id(line);
    if (error == simdjson::NUMBER_ERROR) {
      return fail("not JSON: a number is malformed or beyond 18446744073709551615");
    }
    return fail(std::string("not JSON: ") + simdjson::error_message(error));
  }
  dom::object object;
  if (document.get_object().get(object)) {
    return fail(std::string("a request is a JSON object, found ") + std::string(kind_of(document.type())));
  }

  // The id first, wherever it stands, so that every answer to the line
  // carries it; then the entry: the other keys are known only with the entry.
  bool has_id = false;
  for (const auto [key, value] : object) {
    if (key != "id") {
      continue;
    }
    if (has_id) {
      return fail("key \"id\" given twice");
    }
    has_id = true;
    const dom::element_type type = value.type();
    if (type == dom::element_type::STRING) {
      id = quoted(std::string_view(value));
    } else if (type == dom::element_type::INT64 || type == dom::element_type::UINT64) {
      id = simdjson::minify(value);
    } else {
      return fail(std::string("id: expected a string or an integer, found ") + std::string(kind_of(type)));
    }
  }
  const Entry* entry = nullptr;
  for (const auto [key, value] : object) {
    if (key == "entry") {
      if (entry != nullptr) {
        return fail("key \"entry\" given twice");
      }
      std::string_view name;
      if (value.get_string().get(name)) {
        return fail(std::string("entry: expected a string, found ") + std::string(kind_of(value.type())));
      }
      entry = find_entry(name);
      if (entry == nullptr || entry->name != name) {
        return fail(std::string("unknown entry ") + quoted(name));
      }
    }
  }
  if (entry == nullptr) {
    return fail("missing key \"entry\"");
  }

  JsonRequest request{entry, {}};
  std::bitset<kMaxFields> seen;
  for (const auto [key, value] : object) {
    if (key == "entry" || key == "id") {
      continue;
    }
    std::size_t index = 0;
    while (index < entry->fields.size() && entry->fields[index].key != key) {
      ++index;
    }
    if (index == entry->fields.size()) {
      return fail(std::string("unknown key ") + quoted(key) + " for " + std::string(entry->name));
    }
    if (seen.test(index)) {
      return fail(std::string("key ") + quoted(key) + " given twice");
    }
    seen.set(index);
    if (value.is_null()) {
      continue;
    }
    if (entry->fields[index].type == FieldType::Rate) {
      if (const auto rate = rate_value(entry->fields[index], index, value, request.request); !rate) {
        return fail(rate.error());
      }
      continue;
    }
    if (entry->fields[index].type == FieldType::Records) {
      if (const auto records = records_value(entry->fields[index], index, value, request.request); !records) {
        return fail(records.error());
      }
      continue;
    }
    if (entry->fields[index].type == FieldType::YenList) {
      if (const auto list = list_value(entry->fields[index], index, value, request.request); !list) {
        return fail(list.error());
      }
      continue;
    }
    const auto number = field_value(entry->fields[index], value);
    if (!number) {
      return fail(number.error());
    }
    request.request.set(index, *number);
  }
  if (const auto completed = complete(*entry, request.request, Naming::Key); !completed) {
    return fail(completed.error());
  }
  return request;
}

}  // namespace tavro::cli
