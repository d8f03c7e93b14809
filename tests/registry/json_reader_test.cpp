// The reading rules every law document shares, exercised on a small schema
// of its own so that each rule shows without the noise of a real document.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "core/error.hpp"
#include "json_test_schema.hpp"
#include "registry/json/document.hpp"
#include "registry/json/schema.hpp"
#include "registry/json/value.hpp"

namespace json = tavro::registry::json;
using json_test::Doc;
using json_test::Lists;

namespace {

// Keys of many lengths, as records compare them with the document's.
struct Keys {
  // The lengths are 1, 3, 8, 9, 15 and 17 bytes, and a longer key starts with the shorter ones, so
  // a comparison that stopped early would mix two of them up. The fields are optional so that a
  // document in which one key is misspelt still reads, with just that field empty.
  std::optional<std::uint64_t> a;
  std::optional<std::uint64_t> abc;
  std::optional<std::uint64_t> abcdefgh;
  std::optional<std::uint64_t> abcdefghi;
  std::optional<std::uint64_t> abcdefghijklmno;
  std::optional<std::uint64_t> abcdefghijklmnopq;
};

// Records inside records, all of scalars, as a category holds its method and
// the method its rates: read in place where written in order.
struct Ratio {
  // Neither field is optional, so both keys are required: `{"numer":6}` fails with "missing key
  // `denom`" although the member has a default of 0.
  std::uint64_t numer = 0;
  std::uint64_t denom = 0;
};

// One field of each sort a record of scalars can hold here: a string, an optional record, a
// required record and an optional integer. `code` is a view, so a Rule must not outlive the parser
// it was read with.
struct Rule {
  std::string_view code;
  std::optional<Ratio> rate;
  Ratio base;
  std::optional<std::uint64_t> cap;
};

struct Rules {
  json::List<Rule> rules;
};

}  // namespace

// A specialization has to be declared in a namespace that encloses the template's own, which is
// why the unnamed namespace is closed above and opened again below. It must also come before the
// first use that would instantiate Fields for the type.
template <>
struct tavro::registry::json::Fields<Ratio> {
  // The order here is the order the tests mean by "in order"; swapping the two fields would turn
  // the in-place cases of the Rule test into out-of-order ones and the reverse.
  static constexpr auto list = std::tuple{field("numer", &Ratio::numer), field("denom", &Ratio::denom)};
};

template <>
struct tavro::registry::json::Fields<Rule> {
  // The cases of RecordsInsideRecordsReadAlikeInPlaceOrNot are written against this order: code,
  // rate, base, cap. A field added here has to be added to their texts as well, or the case
  // labelled "in order" no longer names every field.
  static constexpr auto list = std::tuple{field("code", &Rule::code), field("rate", &Rule::rate),
                                          field("base", &Rule::base), field("cap", &Rule::cap)};
};

template <>
struct tavro::registry::json::Fields<Rules> {
  static constexpr auto list = std::tuple{field("rules", &Rules::rules)};
};

template <>
struct tavro::registry::json::Fields<Keys> {
  // Same order as the `keys` and `read` arrays of AKeyOneByteOffIsNotTheField, which pair a key
  // with its value by index.
  static constexpr auto list = std::tuple{
      field("a", &Keys::a),
      field("abc", &Keys::abc),
      field("abcdefgh", &Keys::abcdefgh),
      field("abcdefghi", &Keys::abcdefghi),
      field("abcdefghijklmno", &Keys::abcdefghijklmno),
      field("abcdefghijklmnopq", &Keys::abcdefghijklmnopq),
  };
};

namespace {

// The path inside the prefix is the one every read in these tests passes; a read given another
// path would fail each comparison made through parse_error.
constexpr std::string_view kPrefix = "JSONのパースに失敗しました: path=test/doc.json, cause=";

// Gives the whole rendered message, so the tests compare complete strings and also notice text
// added before or after the cause.
std::string parse_error(std::string_view cause) { return std::string(kPrefix) + std::string(cause); }

// One history entry whose params object is `params`.
std::string with_params(std::string_view params) {
  // The text is spliced in as it stands, so it may be a faulty object too. `{"wide":1}` becomes
  // `{"history":[{"name":"a","params":{"wide":1}}]}`, and a fault inside it is therefore reported
  // under history[0].params.
  return R"({"history":[{"name":"a","params":)" + std::string(params) + "}]}";
}

// Documents borrow from their parser, so each read keeps its own.
class JsonReader : public ::testing::Test {
 protected:
  // A new parser replaces the one of the previous call, which ends the life of whatever an earlier
  // Doc borrowed. A test that reads twice must be done with the first document before the second
  // call.
  tavro::core::Result<Doc> read(std::string_view text) {
    parser_ = std::make_unique<json::Parser>();
    return json::read_document<Doc>(*parser_, json::Source{text, false}, "test/doc.json");
  }

  // The rendered failure, or a marker that the read succeeded.
  std::string failure(std::string_view text) {
    // The message is rendered to a string of its own before `doc` goes away, so callers can keep
    // it. The success marker does not begin with kPrefix, so it can never equal an expected
    // failure, and a wrongly accepted text shows up as a plain mismatch.
    const auto doc = read(text);
    return doc ? std::string("(read succeeded)") : doc.error().render();
  }

 private:
  // Held by the fixture so that it outlives the call to read. GoogleTest builds a new fixture for
  // each test, so no parser is carried from one test to the next.
  std::unique_ptr<json::Parser> parser_;
};

// The second entry leaves out `note` and `narrow`, so required and optional fields are met both
// filled and missing within one list.
TEST_F(JsonReader, ReadsEveryKindOfField) {
  const auto doc = read(R"({
    "history": [
      {"name": "first", "note": "kept", "params": {"wide": 7, "narrow": 3}},
      {"name": "second", "params": {"wide": 0}}
    ],
    "totals": {"x": 1},
    "flag": true
  })");
  // An ASSERT, because the lines below dereference `doc`. The streamed error is evaluated only
  // when the check fails, so it is not asked of a successful read.
  ASSERT_TRUE(doc) << doc.error().render();
  ASSERT_EQ(doc->history.size(), 2U);
  EXPECT_EQ(doc->history[0].name, "first");
  EXPECT_EQ(doc->history[0].note, std::optional<std::string_view>("kept"));
  EXPECT_EQ(doc->history[0].params.wide, 7U);
  EXPECT_EQ(doc->history[0].params.narrow, std::optional<std::uint16_t>(3));
  EXPECT_EQ(doc->history[1].name, "second");
  EXPECT_EQ(doc->flag, std::optional<bool>(true));
  ASSERT_TRUE(doc->totals);
  ASSERT_EQ(doc->totals->entries.size(), 1U);
  EXPECT_EQ(doc->totals->entries[0].first, "x");
  EXPECT_EQ(doc->totals->entries[0].second, 1U);
}

// `text` is a whole document and `cause` the message without the prefix, which parse_error adds.
// Both own their characters because many are built by with_params or by joining strings, whose
// results are temporaries.
struct FailureCase {
  const char* label;
  std::string text;
  std::string cause;
};

// A record's keys are read the same in any order, with any unknown key
// between them (the documents list them in the schema's order, which is only
// read faster), and the first fault in document order is the one reported.
TEST_F(JsonReader, KeysReadAlikeInAnyOrder) {
  // In turn: the schema's order, the reverse order at every level, unknown keys between known ones
  // at every level, and a mix in which `params` comes before `note` and `flag` before `totals`.
  // The values are the same in all four, so one set of checks serves them.
  for (const std::string_view text : {
           std::string_view(R"({"history":[{"name":"a","note":"n","params":{"wide":1,"narrow":2}}],)"
                            R"("totals":{"x":3},"flag":true})"),
           std::string_view(R"({"flag":true,"totals":{"x":3},)"
                            R"("history":[{"params":{"narrow":2,"wide":1},"note":"n","name":"a"}]})"),
           std::string_view(
               R"({"history":[{"name":"a","junk":[1,{"a":2}],"note":"n",)"
               R"("params":{"wide":1,"x":null,"narrow":2}}],"y":{},"totals":{"x":3},"flag":true})"),
           std::string_view(R"({"history":[{"name":"a","params":{"wide":1,"narrow":2},"note":"n"}],)"
                            R"("flag":true,"totals":{"x":3}})"),
       }) {
    const auto doc = read(text);
    ASSERT_TRUE(doc) << text << ": " << doc.error().render();
    ASSERT_EQ(doc->history.size(), 1U) << text;
    EXPECT_EQ(doc->history[0].name, "a") << text;
    EXPECT_EQ(doc->history[0].note, std::optional<std::string_view>("n")) << text;
    EXPECT_EQ(doc->history[0].params.wide, 1U) << text;
    EXPECT_EQ(doc->history[0].params.narrow, std::optional<std::uint16_t>(2)) << text;
    ASSERT_TRUE(doc->totals) << text;
    ASSERT_EQ(doc->totals->entries.size(), 1U) << text;
    EXPECT_EQ(doc->totals->entries[0].second, 3U) << text;
    EXPECT_EQ(doc->flag, std::optional<bool>(true)) << text;
  }
  // The first case tells document order from schema order: both members are wrong, and `narrow` is
  // reported because it is written first, though the schema lists `wide` first. The duplicate
  // cases cover a key that returns after all fields are filled and one that returns while `wide`
  // is still to come.
  const std::vector<FailureCase> cases = {
      {"two wrong members, the later key first in the schema", with_params(R"({"narrow":"x","wide":"y"})"),
       "history[0].params.narrow: expected an integer from 0 to 65535, found a string"},
      {"a wrong member after one out of order", with_params(R"({"narrow":1,"wide":"y"})"),
       "history[0].params.wide: expected an integer from 0 to 18446744073709551615, found a string"},
      {"a key again after every key in order", with_params(R"({"wide":1,"narrow":2,"wide":3})"),
       "duplicate key `wide` in history[0].params"},
      {"a key again before the rest", with_params(R"({"narrow":1,"narrow":2,"wide":3})"),
       "duplicate key `narrow` in history[0].params"},
      {"a required key missing after an unknown one", with_params(R"({"x":1,"narrow":2})"),
       "missing key `wide` in history[0].params"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(failure(c.text), parse_error(c.cause)) << c.label;
  }
}

// The place is the record that lacks the key, not the key's own path. At the root it is called
// "the document"; in a list it carries an index counted from 0, so the third entry, which has only
// a name, is history[2].
TEST_F(JsonReader, MissingRequiredKeyIsNamedWithWhereItWasExpected) {
  const std::vector<FailureCase> cases = {
      {"at the top", R"({})", "missing key `history` in the document"},
      {"in an array element",
       R"({"history":[{"name":"a","params":{"wide":1}},{"name":"b","params":{"wide":2}},{"name":"c"}]})",
       "missing key `params` in history[2]"},
      {"in a nested record", R"({"history":[{"name":"a","params":{"narrow":1}}]})",
       "missing key `wide` in history[0].params"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(failure(c.text), parse_error(c.cause)) << c.label;
  }
}

// This holds for optional fields only. Null for a required one is a wrong type and fails, as
// WrongJsonTypesAreRejected shows.
TEST_F(JsonReader, OptionalKeyAbsentOrNullReadsAsAbsent) {
  for (const std::string_view text : {
           std::string_view(R"({"history":[{"name":"a","params":{"wide":1}}]})"),
           std::string_view(R"({"history":[{"name":"a","note":null,"params":{"wide":1,"narrow":null}}],)"
                            R"("totals":null,"flag":null})"),
       }) {
    const auto doc = read(text);
    ASSERT_TRUE(doc) << doc.error().render();
    ASSERT_EQ(doc->history.size(), 1U);
    EXPECT_FALSE(doc->history[0].note) << text;
    EXPECT_FALSE(doc->history[0].params.narrow) << text;
    EXPECT_FALSE(doc->totals) << text;
    EXPECT_FALSE(doc->flag) << text;
  }
}

// Skipping must step over a whole value: the inner `wide` under params' unknown `name` is a
// string, and taking it for params.wide would fail the read. `junk` stands twice in one entry,
// which is no duplicate error because the schema does not name it.
TEST_F(JsonReader, UnknownKeysAreIgnoredWhateverTheirShape) {
  // `name` is a known key one level up; inside params it is just unknown.
  const auto doc = read(R"({
    "description": "not read",
    "extra": {"deep": [1, {"x": null}, [[]]], "more": {"a": {"b": {}}}},
    "list": [1, "two", null, true, -3.5e-7],
    "history": [
      {"name": "a", "junk": [{}], "junk": 1,
       "params": {"wide": 5, "name": {"wide": "not a number"}, "huge": -1}}
    ],
    "number": -12
  })");
  ASSERT_TRUE(doc) << doc.error().render();
  ASSERT_EQ(doc->history.size(), 1U);
  EXPECT_EQ(doc->history[0].name, "a");
  EXPECT_EQ(doc->history[0].params.wide, 5U);
}

// A repeat fails even if both values agree, as with `{"wide":1,"wide":1}`, so neither the first
// nor the last wins. Compare MembersKeepsEveryEntryInDocumentOrder, where the keys are data and
// repeats are kept.
TEST_F(JsonReader, NamedKeyGivenTwiceIsRejected) {
  const std::vector<FailureCase> cases = {
      {"at the top", R"({"history":[],"history":[]})", "duplicate key `history` in the document"},
      {"in a nested record", with_params(R"({"wide":1,"wide":1})"),
       "duplicate key `wide` in history[0].params"},
      // Null still counts as given.
      {"optional key, both null", R"({"history":[{"name":"a","note":null,"note":null,"params":{"wide":1}}]})",
       "duplicate key `note` in history[0]"},
      {"separated by other keys", R"({"history":[],"flag":true,"totals":{},"flag":false})",
       "duplicate key `flag` in the document"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(failure(c.text), parse_error(c.cause)) << c.label;
  }
}

TEST_F(JsonReader, IntegersAreCheckedAgainstTheFieldWidth) {
  struct Accepted {
    std::string params;
    std::uint64_t wide;
    std::optional<std::uint16_t> narrow;
  };
  // The values sit on the edges: 0, then 2^64 - 1 as the largest 64-bit value, 2^63 as the first
  // that a signed 64-bit integer cannot hold, and 65535 as the largest for the 16-bit field.
  for (const auto& c : std::vector<Accepted>{
           {R"({"wide":0})", 0, std::nullopt},
           {R"({"wide":18446744073709551615})", 18446744073709551615ULL, std::nullopt},
           {R"({"wide":9223372036854775808})", 9223372036854775808ULL, std::nullopt},
           {R"({"wide":1,"narrow":0})", 1, 0},
           {R"({"wide":1,"narrow":65535})", 1, 65535},
       }) {
    const auto doc = read(with_params(c.params));
    ASSERT_TRUE(doc) << c.params << ": " << doc.error().render();
    EXPECT_EQ(doc->history[0].params.wide, c.wide) << c.params;
    EXPECT_EQ(doc->history[0].params.narrow, c.narrow) << c.params;
  }

  constexpr std::string_view kWide =
      "history[0].params.wide: expected an integer from 0 to 18446744073709551615, found ";
  constexpr std::string_view kNarrow =
      "history[0].params.narrow: expected an integer from 0 to 65535, found ";
  // The written form decides, not the value: `1.0` and `1e2` are whole numbers and still refused.
  // An integer that is merely too large is quoted in the message, 65536 being the first past the
  // 16-bit field, while a negative one is only described.
  const std::vector<FailureCase> rejected = {
      {"negative", with_params(R"({"wide":-1})"), std::string(kWide) + "a negative integer"},
      {"fraction", with_params(R"({"wide":1.5})"),
       std::string(kWide) + "a number with a fraction or exponent"},
      {"exponent", with_params(R"({"wide":1e2})"),
       std::string(kWide) + "a number with a fraction or exponent"},
      {"whole fraction", with_params(R"({"wide":1.0})"),
       std::string(kWide) + "a number with a fraction or exponent"},
      {"narrow too large", with_params(R"({"wide":1,"narrow":65536})"), std::string(kNarrow) + "65536"},
      {"narrow far too large", with_params(R"({"wide":1,"narrow":18446744073709551615})"),
       std::string(kNarrow) + "18446744073709551615"},
      {"narrow negative", with_params(R"({"wide":1,"narrow":-1})"),
       std::string(kNarrow) + "a negative integer"},
  };
  for (const auto& c : rejected) {
    EXPECT_EQ(failure(c.text), parse_error(c.cause)) << c.label;
  }
}

// Failures the JSON parser itself reports. Their wording is the parser's, so
// only the frame of the message is pinned here.
void expect_parser_rejects(const std::string& rendered, std::string_view label) {
  // Three things are fixed: the usual prefix with the path, some cause after it, and no line
  // break, so that a parser failure still fits on one line. The size check works because the
  // prefix is already known to be there: equal sizes would mean an empty cause.
  EXPECT_TRUE(rendered.starts_with(kPrefix)) << label << ": " << rendered;
  EXPECT_GT(rendered.size(), kPrefix.size()) << label << ": empty cause";
  EXPECT_EQ(rendered.find('\n'), std::string::npos) << label << ": " << rendered;
}

// The first number is 2^64, one more than `wide` can hold. It does not get the "expected an
// integer from 0 to ..." message, since the parser refuses the text before any field is read;
// hence the looser check.
TEST_F(JsonReader, IntegerBeyond64BitsIsRejected) {
  for (const std::string_view number : {"18446744073709551616", "100000000000000000000"}) {
    expect_parser_rejects(failure(with_params(R"({"wide":)" + std::string(number) + "}")), number);
  }
}

TEST_F(JsonReader, WrongJsonTypesAreRejected) {
  // Both sides of the message are covered: what each kind of field expects, and how the kind found
  // is named. A map's value is located by its key, as in totals.b, and the entry `a` before it is
  // valid, so the fault is pinned to the second member.
  const std::vector<FailureCase> cases = {
      {"string for an integer", with_params(R"({"wide":"7"})"),
       "history[0].params.wide: expected an integer from 0 to 18446744073709551615, found a string"},
      {"integer for a string", R"({"history":[{"name":5,"params":{"wide":1}}]})",
       "history[0].name: expected a string, found an integer"},
      {"null for a required string", R"({"history":[{"name":null,"params":{"wide":1}}]})",
       "history[0].name: expected a string, found null"},
      {"null for a required record", R"({"history":[{"name":"a","params":null}]})",
       "history[0].params: expected an object, found null"},
      {"array for a record", R"({"history":[{"name":"a","params":[]}]})",
       "history[0].params: expected an object, found an array"},
      {"object for an array", R"({"history":{}})", "history: expected an array, found an object"},
      {"wrong type behind an optional key", with_params(R"({"wide":1,"narrow":"1"})"),
       "history[0].params.narrow: expected an integer from 0 to 65535, found a string"},
      {"string for a boolean", R"({"history":[],"flag":"yes"})",
       "flag: expected true or false, found a string"},
      {"integer for a boolean", R"({"history":[],"flag":1})",
       "flag: expected true or false, found an integer"},
      {"array for a map", R"({"history":[],"totals":[]})", "totals: expected an object, found an array"},
      {"map value of the wrong type", R"({"history":[],"totals":{"a":1,"b":false}})",
       "totals.b: expected an integer from 0 to 18446744073709551615, found a boolean"},
      {"top level an array", R"([])", "the document: expected an object, found an array"},
      {"top level a string", R"("history")", "the document: expected an object, found a string"},
      {"top level null", R"(null)", "the document: expected an object, found null"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(failure(c.text), parse_error(c.cause)) << c.label;
  }
}

// The whole text has to be valid JSON, so a fault under the unread key `junk`, or after the root
// has closed, fails the read as much as one in a named field.
TEST_F(JsonReader, MalformedTextIsRejectedEvenWhereNoFieldIsRead) {
  // The cases with odd bytes use ordinary literals so that the escapes put the bytes themselves in
  // the text: 0xff cannot occur in UTF-8, 0xc3 needs a continuation byte that 0x28 is not, and
  // `\n` is a real line break rather than a JSON escape. In a raw literal they would be plain
  // backslash sequences.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"trailing comma in an unread object", R"({"history":[],"junk":{"a":1,}})"},
      {"trailing comma in an unread array", R"({"history":[],"junk":[1,2,]})"},
      {"invalid UTF-8 in an unread key", "{\"history\":[],\"ju\xffnk\":1}"},
      {"invalid UTF-8 in an unread value", "{\"history\":[],\"junk\":\"\xc3\x28\"}"},
      {"garbage after the root", R"({"history":[]} x)"},
      {"second root", R"({"history":[]} {})"},
      {"unclosed", R"({"history":[])"},
      {"empty", ""},
      {"bare control character in a string", "{\"history\":[],\"junk\":\"a\nb\"}"},
  };
  for (const auto& [label, text] : cases) {
    expect_parser_rejects(failure(text), label);
  }
}

// Lists are read into memory the parser holds: a block of its own, then
// blocks from the heap; many lists of many sizes must each keep their values.
TEST_F(JsonReader, ManyLongListsKeepEveryValue) {
  std::string text = R"({"entries":[)";
  // Entry i is named "n" followed by i and holds i * 7, so both values tell which entry they
  // belong to; the last is n599 with 4193.
  for (int i = 0; i < 600; ++i) {
    text += i == 0 ? "" : ",";
    text += R"({"name":"n)";
    text += std::to_string(i);
    text += R"(","params":{"wide":)";
    text += std::to_string(i * 7);
    text += "}}";
  }
  text += R"(],"nested":[)";
  // List i has i % 7 elements counting up from i: list 0 is `[]`, list 1 is `[1]`, list 9 is
  // `[9,10]`. Empty and short lists alternate, and the largest value, 303, stays well inside the
  // 16-bit element type.
  for (int i = 0; i < 300; ++i) {
    text += i == 0 ? "[" : ",[";
    for (int j = 0; j < i % 7; ++j) {
      text += j == 0 ? "" : ",";
      text += std::to_string(i + j);
    }
    text += "]";
  }
  text += "]}";
  // A parser of the test's own, because the fixture's read is fixed to Doc and this document is
  // read as Lists.
  json::Parser parser;
  const auto doc = json::read_document<Lists>(parser, json::Source{text, false}, "test/doc.json");
  ASSERT_TRUE(doc) << doc.error().render();
  ASSERT_EQ(doc->entries.size(), 600U);
  // The checks run only after the whole document has been read, so a list whose memory was reused
  // for a later one would show here as a wrong name or number.
  for (std::size_t i = 0; i < 600; ++i) {
    std::string name = "n";
    name += std::to_string(i);
    EXPECT_EQ(doc->entries[i].name, name);
    EXPECT_EQ(doc->entries[i].params.wide, i * 7);
  }
  ASSERT_EQ(doc->nested.size(), 300U);
  for (std::size_t i = 0; i < 300; ++i) {
    // An ASSERT, since the loop below indexes up to the expected size and must not run past a
    // shorter list.
    ASSERT_EQ(doc->nested[i].size(), i % 7) << i;
    for (std::size_t j = 0; j < i % 7; ++j) {
      EXPECT_EQ(doc->nested[i][j], i + j);
    }
  }
}

// Arrays of integers (the rows of a table of figures) are read a figure at a
// time, apart from other values: every figure as any integer field reads it,
// and the first that is none fails as it would there.
TEST_F(JsonReader, FiguresReadAsAnyIntegerField) {
  // `entries` and `nested` are required, so they are supplied empty and a case names only the
  // optional members it is about. The parser comes from the caller because the returned document
  // borrows from it and has to be used while it lives.
  const auto read_lists = [](const std::string& members, json::Parser& parser) {
    return json::read_document<Lists>(
        parser, json::Source{R"({"entries":[],"nested":[],)" + members + "}", false}, "test/doc.json");
  };
  {
    json::Parser parser;
    const auto doc =
        read_lists(R"("figures":[0,18446744073709551615,9223372036854775808,7],"row":[1,2,3])", parser);
    ASSERT_TRUE(doc) << doc.error().render();
    // The extra parentheses keep the commas in the braces from being taken as separators between
    // the macro's arguments.
    EXPECT_EQ(*doc->figures,
              (std::vector<std::uint64_t>{0, 18446744073709551615ULL, 9223372036854775808ULL, 7}));
    EXPECT_EQ(*doc->row, (std::array<std::uint64_t, 3>{1, 2, 3}));
    json::Parser empty_parser;
    const auto empty = read_lists(R"("figures":[])", empty_parser);
    ASSERT_TRUE(empty) << empty.error().render();
    // An empty array is a list that was given and has no elements; only a key left out or null
    // leaves `figures` without a value.
    EXPECT_TRUE(empty->figures->empty());
  }
  constexpr std::string_view kExpected = ": expected an integer from 0 to 18446744073709551615, found ";
  // `[1,-1,"x"]` holds two faults, and the first, at index 1, is the one named. For `row` the
  // length counts as well: two or four figures fail with the number found, and the message then
  // names the row and no single element.
  const struct {
    const char* members;
    std::string cause;
  } rejected[] = {
      {R"("figures":[1,-1,"x"])", "figures[1]" + std::string(kExpected) + "a negative integer"},
      {R"("figures":[1,2,1.5])",
       "figures[2]" + std::string(kExpected) + "a number with a fraction or exponent"},
      {R"("figures":["1"])", "figures[0]" + std::string(kExpected) + "a string"},
      {R"("figures":[1,[2]])", "figures[1]" + std::string(kExpected) + "an array"},
      {R"("row":[1,2,null])", "row[2]" + std::string(kExpected) + "null"},
      {R"("row":[true,2,3])", "row[0]" + std::string(kExpected) + "a boolean"},
      {R"("row":[1,2])", "row: expected an array of 3 elements, found 2"},
      {R"("row":[1,2,3,4])", "row: expected an array of 3 elements, found 4"},
  };
  for (const auto& c : rejected) {
    json::Parser parser;
    const auto doc = read_lists(c.members, parser);
    EXPECT_EQ(doc ? std::string("(read succeeded)") : doc.error().render(), parse_error(c.cause))
        << c.members;
  }
}

// A key is taken only when every byte is the field's: a key one byte off,
// wherever that byte is, is a key the schema does not name.
TEST_F(JsonReader, AKeyOneByteOffIsNotTheField) {
  const std::string_view keys[] = {
      "a", "abc", "abcdefgh", "abcdefghi", "abcdefghijklmno", "abcdefghijklmnopq"};
  // One document for every byte of every key, 1 + 3 + 8 + 9 + 15 + 17 = 53 in all, so a comparison
  // that skipped any position would be caught at that position.
  for (std::size_t k = 0; k < std::size(keys); ++k) {
    for (std::size_t at = 0; at < keys[k].size(); ++at) {
      std::string off(keys[k]);
      // No key contains a capital X, so the changed key differs from its own field and cannot turn
      // into one of the others.
      off[at] = 'X';
      std::string text = "{";
      // The key at index i gets the value i + 1. With k = 1 and at = 0 the text starts
      // `{"a":1,"Xbc":2,"abcdefgh":3`, so `abc` must come back empty while `a` is 1 and `abcdefgh`
      // is 3.
      for (std::size_t i = 0; i < std::size(keys); ++i) {
        text +=
            (i == 0 ? "\"" : ",\"") + (i == k ? off : std::string(keys[i])) + "\":" + std::to_string(i + 1);
      }
      text += "}";
      json::Parser parser;
      const auto doc = json::read_document<Keys>(parser, json::Source{text, false}, "test/doc.json");
      ASSERT_TRUE(doc) << text;
      const std::optional<std::uint64_t> read[] = {
          doc->a, doc->abc, doc->abcdefgh, doc->abcdefghi, doc->abcdefghijklmno, doc->abcdefghijklmnopq};
      for (std::size_t i = 0; i < std::size(keys); ++i) {
        // The other five fields are checked too: the misspelt key must not land in a neighbouring
        // field or disturb the reading of the keys after it.
        EXPECT_EQ(read[i], i == k ? std::nullopt : std::optional<std::uint64_t>(i + 1)) << text;
      }
    }
  }
}

// In a map the keys are data, so the second `b` is neither refused nor merged, the order is not
// sorted, and the empty string is a key like any other.
TEST_F(JsonReader, MembersKeepsEveryEntryInDocumentOrder) {
  const auto doc = read(R"({"history":[],"totals":{"b":1,"a":2,"b":3,"":4}})");
  ASSERT_TRUE(doc) << doc.error().render();
  ASSERT_TRUE(doc->totals);
  const std::vector<std::pair<std::string_view, std::uint64_t>> expected = {
      {"b", 1}, {"a", 2}, {"b", 3}, {"", 4}};
  EXPECT_EQ(doc->totals->entries, expected);

  // This read replaces the fixture's parser, so `doc` above must not be used from here on. An
  // empty object gives a map that is present without entries, unlike null, which reads as absent.
  const auto empty = read(R"({"history":[],"totals":{}})");
  ASSERT_TRUE(empty) << empty.error().render();
  ASSERT_TRUE(empty->totals);
  EXPECT_TRUE(empty->totals->entries.empty());
}

TEST_F(JsonReader, MessageStaysOneLineWhenAKeyHoldsControlCharacters) {
  constexpr std::string_view kTail = ": expected an integer from 0 to 18446744073709551615, found a string";
  const std::vector<FailureCase> cases = {
      {"newline", R"({"history":[],"totals":{"a\nb":"x"}})",
       std::string("totals.a\\u000ab") + std::string(kTail)},
      {"carriage return and tab", R"({"history":[],"totals":{"\r\t":"x"}})",
       std::string("totals.\\u000d\\u0009") + std::string(kTail)},
      {"delete", R"({"history":[],"totals":{"x\u007f":"x"}})",
       std::string("totals.x\\u007f") + std::string(kTail)},
      // Non-ASCII keys pass through unchanged.
      {"UTF-8", R"({"history":[],"totals":{"税率":"x"}})", std::string("totals.税率") + std::string(kTail)},
  };
  for (const auto& c : cases) {
    const std::string rendered = failure(c.text);
    EXPECT_EQ(rendered, parse_error(c.cause)) << c.label;
    // Follows from the comparison above as long as the expected texts are right; it also holds
    // them to the rule, should a case be added with a line break in its cause.
    EXPECT_EQ(rendered.find_first_of("\n\r"), std::string::npos) << c.label;
  }
}

// A record of scalars and records of scalars is read in place when written
// in order, and otherwise again by the general reading, whose answer and
// message are the same whichever way the read began: an optional record
// given, null or left out, records inside out of order or with keys of their
// own, and the faults of each.
TEST_F(JsonReader, RecordsInsideRecordsReadAlikeInPlaceOrNot) {
  // Stops the build if a change to Rule takes it out of the records this test is about; otherwise
  // the cases would still pass while trying only the general reading.
  static_assert(json::flat_record<Rule>() && json::holds_records<Rule>());
  struct Case {
    const char* label;
    std::string rule;  // one element of `rules`, after one written in order
    std::string read;  // code, rate, base, cap as the read found them; or the failure
  };
  // The element in question always follows one written in order, so its faults are reported under
  // rules[1] and its reading starts after a successful one. The result is turned into a string
  // inside, because the views in the rules end with the local parser.
  const auto read_rules = [](const std::string& rule) -> std::string {
    const std::string text =
        R"({"rules":[{"code":"a","rate":{"numer":1,"denom":2},"base":{"numer":3,"denom":4},)"
        R"("cap":5},)" +
        rule + "]}";
    json::Parser parser;
    const auto doc = json::read_document<Rules>(parser, json::Source{text, false}, "test/doc.json");
    if (!doc) {
      return doc.error().render();
    }
    std::string out;
    for (const Rule& r : doc->rules) {
      // One rule becomes "code rate base cap;", with "-" for an optional that is absent: code b,
      // rate 6/7, base 8/9 and no cap give "b 6/7 8/9 -;".
      out += std::string(r.code) + " " +
             (r.rate ? std::to_string(r.rate->numer) + "/" + std::to_string(r.rate->denom) : "-") + " " +
             std::to_string(r.base.numer) + "/" + std::to_string(r.base.denom) + " " +
             (r.cap ? std::to_string(*r.cap) : "-") + ";";
    }
    return out;
  };
  // Stands in front of every successful expectation, so a case also fails if reading its element
  // disturbs the one before it.
  const std::string first = "a 1/2 3/4 5;";
  // Several cases depart from the order only after some fields have been filled, for example by an
  // extra key inside `base`. What was read up to that point must neither be lost nor count as
  // given twice, whereas a real repeat, `rate` as null and then as an object, must still be
  // refused.
  const Case cases[] = {
      {"in order", R"({"code":"b","rate":{"numer":6,"denom":7},"base":{"numer":8,"denom":9},"cap":10})",
       first + "b 6/7 8/9 10;"},
      {"optional record null, optional scalar left out",
       R"({"code":"b","rate":null,"base":{"numer":8,"denom":9}})", first + "b - 8/9 -;"},
      {"optional record left out", R"({"code":"b","base":{"numer":8,"denom":9},"cap":null})",
       first + "b - 8/9 -;"},
      {"a record's members out of order",
       R"({"code":"b","rate":{"denom":7,"numer":6},"base":{"numer":8,"denom":9}})", first + "b 6/7 8/9 -;"},
      {"a key of its own in the last record",
       R"({"code":"b","rate":{"numer":6,"denom":7},"base":{"numer":8,"denom":9,"note":[1]},"cap":10})",
       first + "b 6/7 8/9 10;"},
      {"a key of its own after every field",
       R"({"code":"b","rate":{"numer":6,"denom":7},"base":{"numer":8,"denom":9},"x":{}})",
       first + "b 6/7 8/9 -;"},
      {"records in another order",
       R"({"base":{"numer":8,"denom":9},"code":"b","rate":{"numer":6,"denom":7}})", first + "b 6/7 8/9 -;"},
      {"a record missing a key", R"({"code":"b","rate":{"numer":6},"base":{"numer":8,"denom":9}})",
       parse_error("missing key `denom` in rules[1].rate")},
      {"a record that is no object", R"({"code":"b","rate":{"numer":6,"denom":7},"base":[8,9]})",
       parse_error("rules[1].base: expected an object, found an array")},
      {"a scalar of another type inside",
       R"({"code":"b","rate":{"numer":6,"denom":"7"},"base":{"numer":8,"denom":9}})",
       parse_error(
           "rules[1].rate.denom: expected an integer from 0 to 18446744073709551615, found a string")},
      {"an optional record given twice",
       R"({"code":"b","rate":null,"rate":{"numer":6,"denom":7},"base":{"numer":8,"denom":9}})",
       parse_error("duplicate key `rate` in rules[1]")},
      {"a required record left out", R"({"code":"b","rate":{"numer":6,"denom":7}})",
       parse_error("missing key `base` in rules[1]")},
  };
  for (const auto& c : cases) {
    // Since read_rules returns either the values or the rendered failure, one comparison covers
    // both kinds of case, and a success where a failure is due shows the values that were read.
    EXPECT_EQ(read_rules(c.rule), c.read) << c.label;
  }
}

}  // namespace
