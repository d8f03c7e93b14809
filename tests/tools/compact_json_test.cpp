// The build step that compacts the law documents: whitespace between tokens
// goes, every other byte stays; a text that is not JSON is refused, since
// removing whitespace from it could join two tokens into one.

#include "compact_json.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using tavro::tools::compact_json;

struct Compacted {
  const char* label;
  std::string_view text;
  std::string_view compact;
};

TEST(CompactJson, RemovesOnlyTheWhitespaceBetweenTokens) {
  const Compacted cases[] = {
      {"every kind of value", " {\n  \"a\" : [ 1 , -2.50e+3 , true , false , null ] ,\r\n\t\"b\" : { } }\n",
       R"({"a":[1,-2.50e+3,true,false,null],"b":{}})"},
      {"a top-level scalar", "  \"x\"  \n", R"("x")"},
      {"numbers as spelled", "[ 0 , -0 , 10.0 , 1E2 , 1e-02 , 18446744073709551616 ]",
       "[0,-0,10.0,1E2,1e-02,18446744073709551616]"},
      {"duplicate keys, in order", R"({ "k" : 1 , "j" : 0 , "k" : 2 })", R"({"k":1,"j":0,"k":2})"},
      {"whitespace and brackets inside strings", R"([ " a  b " , "\" } , { " , "\\" , ": [ ]" ])",
       R"([" a  b ","\" } , { ","\\",": [ ]"])"},
      {"escapes as written", R"([ "\u00e9\/\b\f\n\r\t" , "\ud800" ])", R"(["\u00e9\/\b\f\n\r\t","\ud800"])"},
      {"UTF-8 as written", "{ \"印紙税\" : \"第1号文書 不動産\" , \"\xf0\x9f\x92\xb4\" : \"\xc2\xa5\" }",
       "{\"印紙税\":\"第1号文書 不動産\",\"\xf0\x9f\x92\xb4\":\"\xc2\xa5\"}"},
      {"empty containers, nested", "[ [ ] , { } , [ [ { \"a\" : [ ] } ] ] ]", R"([[],{},[[{"a":[]}]]])"},
      {"already compact", R"({"a":[1,{"b":null}]})", R"({"a":[1,{"b":null}]})"},
  };
  // The label names the failing row. A refused text ends the test at the ASSERT, because
  // dereferencing the result on the next line needs a value; a wrong output is only recorded, and
  // the remaining rows still run.
  for (const auto& c : cases) {
    const auto compact = compact_json(c.text);
    ASSERT_TRUE(compact.has_value()) << c.label << ": " << compact.error().reason;
    EXPECT_EQ(*compact, c.compact) << c.label;
  }
}

TEST(CompactJson, NestsAsDeepAsMemoryAllows) {
  // Its own stack, not the call stack.
  const std::size_t depth = 200'000;
  // The spaces around the 1 give the compactor something to remove at the deepest point, so the
  // expected output is 400,001 bytes: 200,000 brackets on each side and the digit.
  const std::string text = std::string(depth, '[') + " 1 " + std::string(depth, ']');
  const auto compact = compact_json(text);
  ASSERT_TRUE(compact.has_value());
  EXPECT_EQ(*compact, std::string(depth, '[') + "1" + std::string(depth, ']'));
}

// A text that must be refused, with the exact error. The offset counts bytes from 0, and the
// reason is compared whole, including the ending that is added when the error lies at the end of
// the text.
struct Refused {
  const char* label;
  std::string_view text;
  std::size_t offset;
  std::string_view reason;
};

TEST(CompactJson, RefusesWhatIsNotJson) {
  using namespace std::string_view_literals;
  // Offsets mark where reading stopped, which is not always where the token began: `[-]` gives 2,
  // the byte after the minus, while an unclosed string gives 1, its opening quote. `[01]` fails at
  // 2 because 0 is already a complete number and the 1 is then neither a comma nor a bracket. The
  // row with a NUL needs the sv suffix: a plain literal would be cut at the NUL, and the row would
  // then test an unclosed string.
  const Refused cases[] = {
      {"two values that would join", "[1 2]", 3, "expected `,` or `]`"},
      {"two literals that would join", "[true false]", 6, "expected `,` or `]`"},
      {"two keys' strings", R"({"a" "b": 1})", 5, "expected `:`"},
      {"a trailing comma in an array", "[1, ]", 4, "expected a value"},
      {"a trailing comma in an object", R"({"a": 1, })", 9, "expected a string (a member's key)"},
      {"a key that is not a string", "{ a: 1 }", 2, "expected a string (a member's key)"},
      {"an object left open", R"({"a": 1)", 7, "expected `,` or `}`, found the end of the text"},
      {"content after the value", "{} {}", 3, "content after the JSON value"},
      {"an empty text", "", 0, "expected a value, found the end of the text"},
      {"whitespace only", " \n ", 3, "expected a value, found the end of the text"},
      {"a byte order mark", "\xef\xbb\xbf{}", 0, "expected a value"},
      {"a form feed between tokens", "[1,\f2]", 3, "expected a value"},
      {"a no-break space between tokens", "[1,\xc2\xa0 2]", 3, "expected a value"},
      {"a misspelt literal", "[tru]", 1, "expected a value"},
      {"a leading zero", "[01]", 2, "expected `,` or `]`"},
      {"a bare minus", "[-]", 2, "expected a digit"},
      {"a fraction without digits", "[1.]", 3, "expected a digit after the decimal point"},
      {"an exponent without digits", "[1e+]", 4, "expected a digit in the exponent"},
      {"a leading plus", "[+1]", 1, "expected a value"},
      {"a leading point", "[.5]", 1, "expected a value"},
      {"a string left open", "[\"ab]", 1, "string not closed"},
      {"a line break inside a string", "[\"a\nb\"]", 3,
       "control character in a string (write it as an escape)"},
      {"a tab inside a string", "[\"a\tb\"]", 3, "control character in a string (write it as an escape)"},
      {"a NUL inside a string", "[\"a\0b\"]"sv, 3, "control character in a string (write it as an escape)"},
      {"an unknown escape", R"(["\x41"])", 2, "invalid escape in a string"},
      {"a short \\u escape", R"(["\u12G4"])", 2, "invalid escape in a string"},
      {"an escape cut by the end", "[\"\\", 2, "invalid escape in a string"},
      {"an overlong encoding", "[\"\xc0\xaf\"]", 2, "invalid UTF-8 in a string"},
      {"an encoded surrogate", "[\"\xed\xa0\x80\"]", 2, "invalid UTF-8 in a string"},
      {"above U+10FFFF", "[\"\xf4\x90\x80\x80\"]", 2, "invalid UTF-8 in a string"},
      {"a sequence cut short", "[\"\xe3\x81\"]", 2, "invalid UTF-8 in a string"},
      {"a lone continuation byte", "[\"\x80\"]", 2, "invalid UTF-8 in a string"},
  };
  for (const auto& c : cases) {
    const auto compact = compact_json(c.text);
    // The compacted text is printed only when a row is wrongly accepted, which is the one case
    // where the result holds a value to dereference.
    ASSERT_FALSE(compact.has_value()) << c.label << ": " << *compact;
    EXPECT_EQ(compact.error().offset, c.offset) << c.label;
    EXPECT_EQ(compact.error().reason, c.reason) << c.label;
  }
}

TEST(CompactJson, PlacesAnOffsetByLineAndColumn) {
  const std::string_view text = "{\n  \"a\": 1\n  \"b\": 2\n}";
  const auto compact = compact_json(text);
  ASSERT_FALSE(compact.has_value());
  EXPECT_EQ(tavro::tools::line_and_column(text, compact.error().offset), "3:3");
  EXPECT_EQ(tavro::tools::line_and_column(text, 0), "1:1");
}

}  // namespace
