// Feeds arbitrary documents to one loader's text twin (chosen at build time by
// TAVRO_FUZZ_LOADER, the name of its document in the list of law documents). Whatever the text, the loader
// answers parameters or a registry or input error whose message is a single line; it never crashes, hangs,
// leaks or reaches undefined behaviour (the sanitizers watch).
//
// Each input is loaded at two dates: one its built-in document covers, and
// one picked by the input's size from a list that walks the periods of every
// document, their edges, and dates no document or no calendar knows.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

#include "core/error.hpp"
#include "core/types/date.hpp"
#include "fuzz_support.hpp"
#include "registry/builtin.hpp"
#include "registry/consumption_tax/loader.hpp"
#include "registry/income_tax/loader.hpp"
#include "registry/income_tax_deduction/loader.hpp"
#include "registry/payroll_withholding/loader.hpp"
#include "registry/real_estate/loader.hpp"
#include "registry/retirement_income/loader.hpp"
#include "registry/social_insurance/loader.hpp"
#include "registry/stamp_tax/loader.hpp"
#include "registry/withholding_tax/loader.hpp"
#include "registry/year_end_adjustment/loader.hpp"

namespace {

using tavro::core::LegalDate;
namespace registry = tavro::registry;

constexpr LegalDate kDates[] = {
    {1970, 11, 30}, {1970, 12, 1}, {1988, 12, 31}, {1989, 1, 1},  {1989, 3, 31},  {1989, 4, 1},
    {1997, 4, 1},   {1999, 1, 1},  {2012, 12, 31}, {2013, 1, 1},  {2014, 3, 31},  {2014, 4, 1},
    {2017, 12, 31}, {2018, 1, 1},  {2019, 9, 30},  {2019, 10, 1}, {2020, 1, 1},   {2024, 6, 30},
    {2024, 12, 31}, {2025, 1, 1},  {2025, 12, 31}, {2026, 1, 1},  {2026, 12, 31}, {2027, 1, 1},
    {2027, 3, 31},  {2027, 4, 1},  {2037, 12, 31}, {2038, 1, 1},  {9999, 12, 31}, {65535, 12, 31},
    {1, 1, 1},      {0, 1, 1},     {2023, 2, 29},  {2024, 13, 1}, {2024, 0, 10},  {255, 255, 255},
};

template <class Params>
void check(const tavro::core::Result<Params>& loaded) {
  if (loaded) {
    return;
  }
  const auto& error = loaded.error();
  tavro::fuzz::require(std::holds_alternative<tavro::core::RegistryError>(error.kind) ||
                           std::holds_alternative<tavro::core::InputError>(error.kind),
                       "a loader failed with neither a registry nor an input error");
  tavro::fuzz::require_message(error.render());
}

// The loader named by TAVRO_FUZZ_LOADER, the name of its document's text
// (load_<name>_params), and its text twin (load_<name>_params_from_text).
#define TAVRO_LOADER(name) TAVRO_LOADER_OF(name)
#define TAVRO_LOADER_OF(name) registry::load_##name##_params
#define TAVRO_TEXT_TWIN(name) TAVRO_TEXT_TWIN_OF(name)
#define TAVRO_TEXT_TWIN_OF(name) registry::load_##name##_params_from_text
#define TAVRO_DOCUMENT(name) TAVRO_DOCUMENT_OF(name)
#define TAVRO_DOCUMENT_OF(name) name##_document

#if defined(TAVRO_FUZZ_LOADER_IS_payroll_withholding) || defined(TAVRO_FUZZ_LOADER_IS_daily_withholding)
#ifdef TAVRO_FUZZ_LOADER_IS_payroll_withholding
constexpr std::string_view kTables = "withholding_tax/payroll_2026.json";
#else
constexpr std::string_view kTables = "withholding_tax/daily_2026.json";
#endif
// The text stands in for the table document of 2026, which only a date of
// 2026 reaches; the built-in index chooses the document by date, so other
// dates load a built-in one (or none).
void load(std::string_view text, LegalDate date) {
  check(TAVRO_TEXT_TWIN(TAVRO_FUZZ_LOADER)(registry::TAVRO_DOCUMENT(TAVRO_FUZZ_LOADER)().source.text, kTables,
                                           text, date));
}

LegalDate covered_date() { return {2026, 7, 1}; }
#else
void load(std::string_view text, LegalDate date) { check(TAVRO_TEXT_TWIN(TAVRO_FUZZ_LOADER)(text, date)); }

// A date the loader's built-in document covers, asked of the document
// itself: 2024-07-01 for every document but the year-end adjustment's, which
// knows the years 2025 and 2026 only.
LegalDate covered_date() {
  for (const LegalDate date : {LegalDate{2024, 7, 1}, LegalDate{2026, 12, 31}}) {
    if (TAVRO_LOADER(TAVRO_FUZZ_LOADER)(date)) {
      return date;
    }
  }
  tavro::fuzz::require(false, "the built-in document covers none of the dates the fuzzer starts from");
  return {};
}
#endif

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  static const LegalDate covered = covered_date();
  load(text, covered);
  load(text, kDates[size % std::size(kDates)]);
  return 0;
}
