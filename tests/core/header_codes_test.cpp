// The codes tavro.h gives C callers against the core's own vocabularies: each
// macro's name is the text key of the value its number converts to, every
// value has its macro, and each stamp tax flag is listed under the document
// that owns it. tavro.hpp takes its enums from the same macros, and the
// Python binding's tests check its enums against them too.

#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "core/domains/stamp_tax/context.hpp"
#include "core/domains/withholding_tax/category.hpp"

namespace {

using namespace tavro::core;

struct HeaderCode {
  std::uint64_t value = 0;
  std::string owner;  // the macro of the document a flag is listed under
};

std::string lower(std::string text) {
  for (char& c : text) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return text;
}

// The macros of `family` (TAVRO_<family><NAME> <number>) by NAME in lower
// case, with the "on TAVRO_STAMP_<DOCUMENT>" comment each follows, if any.
std::map<std::string, HeaderCode> header_codes(const std::string& family) {
  std::ifstream in(TAVRO_HEADER);
  EXPECT_TRUE(in) << TAVRO_HEADER;
  const std::regex define("^#define TAVRO_" + family + "([A-Z0-9_]+) (0x[0-9a-f]+|[0-9]+)\\b.*");
  const std::regex owner(R"(^/\* on TAVRO_STAMP_([A-Z0-9_]+)[ *(].*)");
  std::map<std::string, HeaderCode> codes;
  std::string current_owner;
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (std::regex_match(line, m, owner)) {
      current_owner = lower(m[1]);
    } else if (std::regex_match(line, m, define)) {
      codes[lower(m[1])] = HeaderCode{std::stoull(m[2], nullptr, 0), current_owner};
    }
  }
  return codes;
}

TEST(HeaderCodes, StampTaxDocumentCodesNameTheirDocuments) {
  const auto codes = header_codes("STAMP_ARTICLE");
  std::set<std::uint64_t> values;
  for (const auto& [name, code] : codes) {
    const auto document = stamp_tax_document_code_from_ffi_code(static_cast<std::uint32_t>(code.value));
    ASSERT_TRUE(document.has_value()) << name;
    EXPECT_EQ(text_key(*document), "article" + name) << code.value;
    values.insert(code.value);
  }
  EXPECT_EQ(values.size(), kStampTaxDocumentCodeCount);
  EXPECT_EQ(codes.size(), kStampTaxDocumentCodeCount);
}

TEST(HeaderCodes, StampTaxFlagBitsNameTheirFlagsUnderTheirDocuments) {
  const auto codes = header_codes("STAMP_FLAG_");
  std::uint64_t all = 0;
  for (const auto& [name, code] : codes) {
    const auto flags = stamp_tax_flags_from_bitmask(code.value);
    ASSERT_TRUE(flags.has_value()) << name;
    ASSERT_EQ(flags->size(), 1) << name;
    StampTaxFlag flag{};
    flags->for_each([&flag](StampTaxFlag member) { flag = member; });
    EXPECT_EQ(text_key(flag), name);
    EXPECT_EQ(text_key(owning_document(flag)), code.owner) << name;
    all |= code.value;
  }
  EXPECT_EQ(codes.size(), kStampTaxFlagCount);
  EXPECT_EQ(all, (std::uint64_t{1} << kStampTaxFlagCount) - 1);
}

TEST(HeaderCodes, WithholdingCategoryCodesNameTheirCategories) {
  const auto codes = header_codes("WITHHOLDING_");
  for (const auto& [name, code] : codes) {
    const auto category = withholding_tax_category::from_ffi_code(static_cast<std::uint32_t>(code.value));
    ASSERT_TRUE(category.has_value()) << name;
    EXPECT_EQ(withholding_tax_category::text_code(*category), name);
  }
  EXPECT_EQ(codes.size(), kWithholdingTaxCategories.size());
}

}  // namespace
