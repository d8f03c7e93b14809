#pragma once

// The command line's one table: each calculation of libtavro as an Entry, with
// the facts it reads (InputField, named after the C parameters and input
// fields), the call of its C function and the description of its result
// record (Record). The subcommands, `tavro batch`, the help texts, the JSON
// and the human output are all driven by this table. Its rows are generated
// from the declarations under api/ (tools/apigen/emit_cli.py writes
// entries/): adding a calculation edits no file of the command line.

#include <tavro.h>

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <tuple>  // std::tie of a rate's two members
#include <utility>
#include <variant>
#include <vector>

namespace tavro::cli {

// How a fact is written and which values it takes. The ranges are the C
// types': nothing out of range ever reaches a call.
enum class FieldType {
  Yen,         // uint64_t amount of whole yen
  Count,       // uint64_t count
  SmallCount,  // uint32_t count
  Code,        // uint32_t code
  Mask,        // uint64_t bit mask (on the command line also 0x... hexadecimal)
  Flag,        // yes or no: an option without value, a JSON boolean
  Date,        // the calculation date, YYYY-MM-DD (the C year, month and day)
  Year,        // the uint16_t year of a calculation for a whole year
  Month,       // a uint8_t month (1 to 12 for the library to judge), after its Year
  // A fraction N/D of two uint64_t (an other insurer's rate): its C numer and
  // denom, 0/0 when not given. Held as a list of two values.
  Rate,
  // uint64_t amounts of whole yen filling the first elements of a C array,
  // whose count field is their number: a JSON array, on the command line
  // values separated by commas.
  YenList,
  // Records of the `elements` fields (an invoice's lines), a C array of any
  // length passed with its count: a JSON array of arrays of their values, on
  // the command line the option repeated, once per record, its values
  // separated by colons (1000:standard). Held apart from the other facts.
  Records,
};

inline constexpr int kNoPart = -1;

// A value of a code or mask field by the names people use: the command line
// and batch take `name` (and `number`, the law's own numbering, when no other
// value shares it) as well as the code.
struct CodeName {
  std::uint64_t value;
  std::string_view name;    // sales-receipt, ko
  std::string_view number;  // 17-1: the law's numbering, or empty
  std::string_view label;   // the Japanese name
};

struct InputField {
  std::string_view key;  // the C name: the JSON key; the option is its kebab-case form
  FieldType type;
  bool required;
  std::string_view help;        // one line for --help
  std::string_view alias = {};  // a second option name (without the dashes), or empty
  // For a field of an optional part (the spouse, the medical expenses, ...):
  // the index of the part's has_* flag, which giving the field sets.
  int part = kNoPart;
  std::size_t capacity = 0;  // YenList: the length of the C array; Records: the most taken
  // Code or Mask: the names of its values (a mask's names are its bits).
  std::span<const CodeName> names = {};
  // `--list-<list>` prints the names (empty: no such option).
  std::string_view list = {};
  // Records: the fields of one record, in their C order.
  std::span<const InputField> elements = {};
};

struct Date {
  std::uint16_t year = 0;
  std::uint8_t month = 0;
  std::uint8_t day = 0;
};

inline constexpr std::size_t kMaxFields = 64;
// The values of every list of one request together.
inline constexpr std::size_t kMaxListValues = 16;

// The facts of one calculation, indexed like its entry's fields.
class Request {
 public:
  [[nodiscard]] bool given(std::size_t field) const { return given_.test(field); }
  [[nodiscard]] std::uint64_t number(std::size_t field) const { return values_[field]; }
  [[nodiscard]] std::uint32_t code(std::size_t field) const {
    return static_cast<std::uint32_t>(values_[field]);
  }
  [[nodiscard]] std::int32_t flag(std::size_t field) const { return values_[field] != 0 ? 1 : 0; }
  [[nodiscard]] Date date(std::size_t field) const {
    const std::uint64_t v = values_[field];
    return {static_cast<std::uint16_t>(v >> 16), static_cast<std::uint8_t>((v >> 8) & 0xFFu),
            static_cast<std::uint8_t>(v & 0xFFu)};
  }
  void set(std::size_t field, std::uint64_t value) {
    values_[field] = value;
    given_.set(field);
  }
  void set_date(std::size_t field, Date d) {
    set(field, (std::uint64_t{d.year} << 16) | (std::uint64_t{d.month} << 8) | d.day);
  }
  // A rate field's numerator and denominator, 0 and 0 when not given.
  [[nodiscard]] std::pair<std::uint64_t, std::uint64_t> rate(std::size_t field) const {
    const auto values = list(field);
    return values.size() == 2 ? std::pair{values[0], values[1]} : std::pair<std::uint64_t, std::uint64_t>{};
  }
  // A list field's values (empty when not given).
  [[nodiscard]] std::span<const std::uint64_t> list(std::size_t field) const {
    if (!given(field)) {
      return {};
    }
    const std::uint64_t v = values_[field];
    return std::span<const std::uint64_t>(list_values_).subspan(v >> 32, v & 0xFFFF'FFFFu);
  }
  // A list is given by start_list, then its values appended one by one
  // before any other list is started. append_to_list is false when the
  // request holds no more values.
  void start_list(std::size_t field) { set(field, std::uint64_t{list_used_} << 32); }
  // The values of a Records field, record after record (empty when not
  // given), held in storage of their own: an invoice has far more lines than
  // the pool of lists. A record's values are appended one by one; the
  // reader bounds their number.
  [[nodiscard]] std::span<const std::uint64_t> records(std::size_t field) const {
    if (!given(field)) {
      return {};
    }
    const std::uint64_t v = values_[field];
    return std::span<const std::uint64_t>(records_).subspan(v >> 32, v & 0xFFFF'FFFFu);
  }
  void start_records(std::size_t field) {
    if (!given(field)) {
      set(field, std::uint64_t{records_.size()} << 32);
    }
  }
  void append_to_records(std::size_t field, std::uint64_t value) {
    records_.push_back(value);
    values_[field] += 1;
  }
  [[nodiscard]] bool append_to_list(std::size_t field, std::uint64_t value) {
    if (list_used_ == kMaxListValues) {
      return false;
    }
    list_values_[list_used_++] = value;
    values_[field] += 1;
    return true;
  }

 private:
  std::uint64_t values_[kMaxFields] = {};
  std::bitset<kMaxFields> given_;
  std::uint64_t list_values_[kMaxListValues] = {};
  std::size_t list_used_ = 0;
  std::vector<std::uint64_t> records_;
};

// ---- Results, described once for both outputs ----

enum class Show {
  Yen,     // grouped by thousands with 円
  Number,  // plain decimal
  Flag,    // the record's 0 or 1; はい or いいえ for people
  Rate,    // value / denominator, for people only (the record has both parts)
  Text,    // a label of the record
  // A heading for people only (支給, 控除): a line of its own that the lines
  // after it stand under.
  Heading,
};

// One field of a result record. `key` is the C field name (the JSON key);
// an item without key is shown to people only. `label` is the Japanese label;
// an item without label is in the JSON only.
struct Item {
  std::string_view key;
  std::string_view label;
  Show show = Show::Number;
  std::uint64_t value = 0;
  std::uint64_t denominator = 0;  // Show::Rate
  std::string text;               // Show::Text
  std::string_view shown = {};    // Show::Text: what people see instead, when the text is a key
};

// People's words for a text the library writes as a key (tier1): the JSON
// keeps the text, the table for people shows `shown`.
struct ShownText {
  std::string_view text;
  std::string_view shown;
};

struct Record;

// An array of a record (steps, lines): its first `count` elements, each a
// record of items; the count itself is an Item of its own.
struct Table {
  std::string_view key;
  std::string_view label;
  std::vector<Record> rows;
  // A record held whole within its outer one (a payslip's premiums, an
  // invoice's totals of one rate): its one row is a JSON object rather than an
  // array, shown to people as a table only when it has a label.
  bool object = false;
};

using Element = std::variant<Item, Table>;

// A result record, field by field in the C order.
struct Record {
  std::vector<Element> elements;

  Record& yen(std::string_view key, std::string_view label, std::uint64_t value) {
    elements.emplace_back(Item{key, label, Show::Yen, value, 0, {}});
    return *this;
  }
  Record& number(std::string_view key, std::string_view label, std::uint64_t value) {
    elements.emplace_back(Item{key, label, Show::Number, value, 0, {}});
    return *this;
  }
  Record& flag(std::string_view key, std::string_view label, std::uint32_t value) {
    elements.emplace_back(Item{key, label, Show::Flag, value, 0, {}});
    return *this;
  }
  Record& rate(std::string_view label, std::uint64_t numerator, std::uint64_t denominator) {
    elements.emplace_back(Item{{}, label, Show::Rate, numerator, denominator, {}});
    return *this;
  }
  Record& text(std::string_view key, std::string_view label, std::string value,
               std::span<const ShownText> shown = {}) {
    std::string_view words;
    for (const ShownText& s : shown) {
      if (s.text == value) {
        words = s.shown;
      }
    }
    elements.emplace_back(Item{key, label, Show::Text, 0, 0, std::move(value), words});
    return *this;
  }
  Record& table(Table t) {
    elements.emplace_back(std::move(t));
    return *this;
  }
  Record& heading(std::string_view label) {
    elements.emplace_back(Item{{}, label, Show::Heading, 0, 0, {}});
    return *this;
  }
  Record& object(std::string_view key, std::string_view label, Record nested);
};

inline Record& Record::object(std::string_view key, std::string_view label, Record nested) {
  Table t{key, label, {}, true};
  t.rows.push_back(std::move(nested));
  elements.emplace_back(std::move(t));
  return *this;
}

// A C `char[N]` label up to its NUL (or its end).
template <std::size_t N>
[[nodiscard]] std::string label_text(const char (&label)[N]) {
  std::size_t length = 0;
  while (length < N && label[length] != '\0') {
    ++length;
  }
  return std::string(label, length);
}

// What a stream of calls shares: a law handle, the law documents parsed and
// checked once. `tavro batch` makes one Session for the whole stream with a
// handle that every worker thread reads (a handle is immutable: no lock), and
// hands it to every call. A subcommand makes one for its single call, without
// a handle: opening one costs about a call of every entry, so for one call the
// per-call entry, which parses only the documents it needs, is the cheaper.
struct Session {
  // Borrowed from whoever made the session, which outlives every call; null:
  // each call reads the law itself.
  const TavroLaw* law = nullptr;
};

// The answer of one call: status 0 with the record, or the library's status
// (1) with its message.
struct Outcome {
  std::int32_t status = 0;
  std::string error;
  Record record;
};

// The error buffer every call passes: larger than any message of the library.
inline constexpr std::int32_t kErrorBufferLength = 4096;

// Outcome of a refused call: the library's status and the message in `buffer`
// (a message cut at the buffer's end loses its partial UTF-8 character).
[[nodiscard]] Outcome refused(std::int32_t status, const char* buffer);

using CallFunction = Outcome (*)(const Request& request, const Session& session);

struct Entry {
  std::string_view name;     // the batch "entry"; the subcommand is its kebab-case form
  std::string_view title;    // the Japanese heading of the human output
  std::string_view summary;  // one line for --help
  std::span<const InputField> fields;
  CallFunction call;
  std::string_view example;  // arguments of a typical call, for --help
  // The subcommand, when it is not the kebab-case form of the name.
  std::string_view command = {};
};

// Every entry, in the order of `tavro --help`.
[[nodiscard]] std::span<const Entry* const> entries();
// The entry of a batch name (income_tax) or a subcommand (income-tax).
[[nodiscard]] const Entry* find_entry(std::string_view name);
[[nodiscard]] std::string command_name(std::string_view key);  // income_tax -> income-tax
// The subcommand of an entry: its own, or its name's kebab-case form.
[[nodiscard]] std::string command_name(const Entry& entry);
// When the request's calculation applies, for the heading of the human
// output: its date (2024-04-01) or its year (2026年分).
[[nodiscard]] std::string applies_when(const Entry& entry, const Request& request);

}  // namespace tavro::cli
