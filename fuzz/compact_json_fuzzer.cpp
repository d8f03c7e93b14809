// Feeds arbitrary texts to the build step that compacts the law documents,
// and holds it to what makes the compaction safe, against the library's own
// JSON parser:
// - a text the parser reads is never refused;
// - a compacted text parses exactly as the text it came from: the same error,
//   or the same values in the same order;
// - compacting a compact text changes nothing.

#include <simdjson.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "compact_json.hpp"
#include "fuzz_support.hpp"
#include "json_tree.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using tavro::fuzz::require;
  namespace dom = simdjson::dom;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  dom::parser written_parser;
  dom::element written;
  const simdjson::error_code written_error = written_parser.parse(text.data(), text.size()).get(written);
  const auto compact = tavro::tools::compact_json(text);
  if (!compact) {
    require(written_error != simdjson::SUCCESS, "a text the parser reads is refused");
    require(compact.error().offset <= text.size(), "the refusal's place lies outside the text");
    return 0;
  }
  require(compact->size() <= text.size(), "the compact text is longer");
  dom::parser compact_parser;
  dom::element compacted;
  const simdjson::error_code compact_error =
      compact_parser.parse(compact->data(), compact->size()).get(compacted);
  require(compact_error == written_error, "the compact text parses with another outcome");
  if (written_error == simdjson::SUCCESS) {
    require(!tavro::test::first_difference(written, compacted), "the compact text reads as other values");
  }
  const auto again = tavro::tools::compact_json(*compact);
  require(again && *again == *compact, "compacting a compact text changes it");
  return 0;
}
