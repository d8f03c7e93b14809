// The JSON reader's view of the parser's tape: every read compared with the
// parser's own DOM accessors, and a tape word of a type the reader does not
// know failing the read of the document instead of becoming a value.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "json_test_schema.hpp"
#include "registry/builtin.hpp"
#include "registry/json/document.hpp"
#include "registry/json/schema.hpp"
#include "registry/json/value.hpp"
#include "value_against_dom.hpp"

namespace json = tavro::registry::json;
using json_test::Doc;
using json_test::Lists;

namespace {

using tavro::value_check::compare_with_dom;

TEST(ValueAgainstDom, EveryReadMatchesTheParsersDom) {
  const std::string_view texts[] = {
      // Scalars at the root and every kind of number.
      "null",
      "true",
      "false",
      "0",
      "\"\"",
      "\"text\"",
      "-1",
      "1.5",
      "1e2",
      "-0",
      "-0.0",
      "9223372036854775807",
      "9223372036854775808",
      "-9223372036854775808",
      "18446744073709551615",
      // Strings the tape holds unescaped: a NUL, a line break, multi-byte text.
      R"("a\u0000b")",
      R"("line\nbreak\t\"quoted\"")",
      R"("消費税\u00e9\ud83d\ude00")",
      // Containers, empty and nested; members in document order.
      "[]",
      "{}",
      "[[]]",
      "[{}]",
      R"({"a":{}})",
      R"([1,[2,[3,[4]]],{"x":[]}])",
      R"({"b":1,"a":2,"c":{"z":null,"y":[true,false]}})",
      // Duplicate keys stay, every one in its place.
      R"({"a":1,"a":2,"a":{"a":3}})",
      R"({"":0,"":"",".":[]})",
      // Every kind beside every other, so a number's second word is never
      // taken for a value.
      R"([0,-1,18446744073709551615,1.25,"s",true,false,null,[],{},-9223372036854775808])",
      R"({"u":1,"l":-1,"d":0.5,"s":"x","t":true,"f":false,"n":null,"a":[1],"o":{"k":2}})",
      // Texts the parser refuses: both must refuse them with one cause.
      "",
      "[",
      "{\"a\":}",
      "[1,]",
      "18446744073709551616",
      "\"\xff\"",
      "[1] 2",
      "nul",
  };
  for (const std::string_view text : texts) {
    EXPECT_EQ(compare_with_dom(text), std::nullopt) << text;
  }
}

TEST(ValueAgainstDom, TheBuiltInDocumentsReadAsTheDomReadsThem) {
  for (const auto& document : tavro::registry::builtin_documents()) {
    EXPECT_EQ(compare_with_dom(document.source.text), std::nullopt) << document.path;
  }
}

// The comparison itself sees a difference wherever there is one.
TEST(ValueAgainstDom, TheComparisonFindsWhatDiffers) {
  const std::tuple<std::string_view, std::string_view, std::string> cases[] = {
      {"[1,2]", "[1,3]", "[1]: integer 3 read otherwise"},
      {R"({"a":1,"b":2})", R"({"b":2,"a":1})", ": key `a` against `b`"},
      {R"({"a":1,"a":1})", R"({"a":1})", ": size 2 against 1"},
      {R"({"s":"x"})", R"({"s":"y"})", ".s: string `x`"},
      {"-1", "1", ": integer 1 read otherwise"},
      {"null", "{}", ": an object read as another kind"},
  };
  for (const auto& [our_text, their_text, expected] : cases) {
    json::Parser ours;
    json::Value root;
    std::string cause;
    ASSERT_TRUE(ours.parse(json::Source{our_text, false}, root, cause));
    simdjson::dom::parser parser;
    const simdjson::dom::element theirs = parser.parse(their_text.data(), their_text.size(), true).value();
    EXPECT_EQ(tavro::value_check::difference(root, theirs), expected) << our_text;
  }
}

// A copy of the tape of `text` to edit, as a parser that laid its tape out
// otherwise could leave it, beside the tape as parsed. Keeps what both point
// into alive.
class TapeCopy {
 public:
  explicit TapeCopy(std::string_view text) {
    std::string cause;
    EXPECT_TRUE(parser_.parse(json::Source{text, false}, parsed_root_, cause)) << cause;
    const json::Tape& parsed = parsed_root_.tape();
    // Word 0's payload is the index of the last word.
    const std::size_t last = parsed.words[0] & json::tape::kPayloadMask;
    words_.assign(parsed.words, parsed.words + last + 1);
    tape_ = json::Tape{words_.data(), parsed.strings, std::nullopt};
  }

  // The index of the first word of `type`, or 0 (the root word, never a value).
  [[nodiscard]] std::size_t first(json::tape::Type type) const {
    for (std::size_t i = json::tape::kRootIndex; i < words_.size(); ++i) {
      if (json::Value::type_of(words_[i]) == type) {
        return i;
      }
    }
    return 0;
  }
  std::uint64_t& word(std::size_t i) { return words_[i]; }

  [[nodiscard]] json::Value root() { return json::Value(&tape_, json::tape::kRootIndex); }
  [[nodiscard]] json::Value parsed_root() const { return parsed_root_; }

 private:
  json::Parser parser_;
  json::Value parsed_root_;
  std::vector<std::uint64_t> words_;
  json::Tape tape_;
};

// From 0xFFFFFF elements on, the tape's count saturates and Value counts by
// walking: a saturated count written over a short container's shows the walk.
TEST(ValueAgainstDom, ASaturatedCountIsTakenByWalking) {
  const std::pair<std::string_view, std::size_t> cases[] = {
      {R"([1,null,"s",[2,3],{"k":4},-1,0.5,true])", 8},
      {R"({"a":1,"b":[],"a":{"c":null},"d":-1})", 4},
      {"[]", 0},
  };
  for (const auto& [text, size] : cases) {
    TapeCopy tape(text);
    std::uint64_t& start = tape.word(json::tape::kRootIndex);
    start |= json::tape::kCountMask << json::tape::kCountShift;
    EXPECT_EQ(tape.root().size(), size) << text;
  }
}

template <class T>
std::string outcome(json::Value root) {
  json::ListMemory lists;
  const auto read = json::read_value<T>(root, lists, "test/doc.json");
  return read ? std::string("(read)") : read.error().render();
}

TEST(TapeFence, AWordOfUnknownTypeFailsTheReadNamingTheDocument) {
  struct Case {
    const char* where;
    std::string_view text;
    std::string unpatched;
    std::string (*read)(json::Value) = outcome<Doc>;
  };
  const std::string kParseError = "JSONのパースに失敗しました: path=test/doc.json, cause=";
  const Case cases[] = {
      // Read as null, the optional key would be absent. Members in the
      // schema's order are read one by one, the rest by the general loop.
      {"an optional key", R"({"history":[{"name":"a","note":null,"params":{"wide":1}}]})", "(read)"},
      {"an optional key out of order", R"({"history":[{"params":{"wide":1},"name":"a","note":null}]})",
       "(read)"},
      {"an optional number in order", R"({"history":[{"name":"a","params":{"wide":1,"narrow":null}}]})",
       "(read)"},
      {"a required number in order", R"({"history":[{"name":"a","params":{"wide":null}}]})",
       kParseError +
           "history[0].params.wide: expected an integer from 0 to 18446744073709551615, found null"},
      {"a skipped key before a required one", R"({"history":[{"name":"a","x":null,"params":{"wide":1}}]})",
       "(read)"},
      {"a skipped key after every read one", R"({"history":[],"totals":{},"other":null})", "(read)"},
      {"an element of a list", R"({"history":[null]})",
       kParseError + "history[0]: expected an object, found null"},
      {"a member of a map", R"({"history":[],"totals":{"a":1,"b":null,"c":2}})",
       kParseError + "totals.b: expected an integer from 0 to 18446744073709551615, found null"},
      // Lists in the parse's memory, as the law documents read theirs.
      {"an optional key in a list's record",
       R"({"entries":[{"name":"a","note":null,"params":{"wide":1}}],"nested":[]})", "(read)", outcome<Lists>},
      {"an element of a nested list", R"({"entries":[],"nested":[[1,null]]})",
       kParseError + "nested[0][1]: expected an integer from 0 to 65535, found null", outcome<Lists>},
      // Tables of figures, read a figure at a time.
      {"a figure of a list", R"({"entries":[],"nested":[],"figures":[1,null,3]})",
       kParseError + "figures[1]: expected an integer from 0 to 18446744073709551615, found null",
       outcome<Lists>},
      {"a figure of a row", R"({"entries":[],"nested":[],"row":[1,2,null]})",
       kParseError + "row[2]: expected an integer from 0 to 18446744073709551615, found null",
       outcome<Lists>},
  };
  for (const auto& c : cases) {
    TapeCopy tape(c.text);
    const std::size_t null = tape.first(json::tape::Type::Null);
    ASSERT_NE(null, 0U) << c.where;
    tape.word(null) = (tape.word(null) & json::tape::kPayloadMask) | std::uint64_t{'?'}
                                                                         << json::tape::kTypeShift;
    EXPECT_EQ(c.read(tape.parsed_root()), c.unpatched) << c.where;
    EXPECT_EQ(c.read(tape.root()),
              "JSONのパースに失敗しました: path=test/doc.json, cause=the JSON parser's tape holds a value of "
              "unknown type 0x3f at word " +
                  std::to_string(null) + "; this build reads the tape of simdjson 3.0")
        << c.where;
  }
}

}  // namespace
