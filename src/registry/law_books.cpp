#include "registry/law_books.hpp"

#include <cstddef>
#include <tuple>
#include <utility>

#include "registry/builtin.hpp"
#include "registry/consumption_tax/loader.hpp"
#include "registry/income_tax/loader.hpp"
#include "registry/income_tax_deduction/loader.hpp"
#include "registry/payroll_withholding/loader.hpp"
#include "registry/real_estate/loader.hpp"
#include "registry/stamp_tax/loader.hpp"
#include "registry/withholding_tax/loader.hpp"
#include "registry/year_end_adjustment/loader.hpp"

namespace tavro::registry {

// One book for each loaded document of the list (data/documents.cmake; the
// payroll tables are read through the payroll index's book): a document
// added there fails this until its book is opened below, so no entry reads a
// document its handle does not hold.
constexpr std::size_t kListed = std::tuple_size_v<decltype(builtin_documents())>;
constexpr std::size_t kPayrollTables = std::tuple_size_v<decltype(payroll_table_documents())>;
static_assert(kListed - kPayrollTables == 8,
              "every loaded document of the list has its book in the law handle");

core::Result<LawBooks> open_law_books() {
  auto consumption_tax = load_consumption_tax_book();
  if (!consumption_tax) {
    return core::fail(std::move(consumption_tax));
  }
  auto brokerage_fee = load_brokerage_fee_book(*consumption_tax);
  if (!brokerage_fee) {
    return core::fail(std::move(brokerage_fee));
  }
  auto income_tax = load_income_tax_book();
  if (!income_tax) {
    return core::fail(std::move(income_tax));
  }
  auto income_tax_deduction = load_income_tax_deduction_book();
  if (!income_tax_deduction) {
    return core::fail(std::move(income_tax_deduction));
  }
  auto withholding_tax = load_withholding_tax_book();
  if (!withholding_tax) {
    return core::fail(std::move(withholding_tax));
  }
  auto stamp_tax = load_stamp_tax_book();
  if (!stamp_tax) {
    return core::fail(std::move(stamp_tax));
  }
  auto year_end_adjustment = load_year_end_adjustment_book();
  if (!year_end_adjustment) {
    return core::fail(std::move(year_end_adjustment));
  }
  auto payroll_withholding = load_payroll_withholding_book();
  if (!payroll_withholding) {
    return core::fail(std::move(payroll_withholding));
  }
  return LawBooks(std::move(*consumption_tax), std::move(*brokerage_fee), std::move(*income_tax),
                  std::move(*income_tax_deduction), std::move(*withholding_tax), std::move(*stamp_tax),
                  std::move(*year_end_adjustment), std::move(*payroll_withholding));
}

}  // namespace tavro::registry
