// Differential: any text is parsed by the JSON reader and by the parser's own
// DOM API, and everything the reader's Value reads (kinds, integers, strings,
// sizes, members in order with their duplicates) must be what the DOM reads,
// as must the verdict on a text either refuses.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "fuzz_support.hpp"
#include "value_against_dom.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const auto found = tavro::value_check::compare_with_dom(text)) {
    std::fprintf(stderr, "%s\n", found->c_str());
    tavro::fuzz::require(false, "the reader reads the text otherwise than the parser's DOM");
  }
  return 0;
}
