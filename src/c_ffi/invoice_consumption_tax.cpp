#include "c_ffi/frame.hpp"
#include "c_ffi/law.hpp"
#include "core/domains/consumption_tax/invoice.hpp"
#include "tavro.h"

namespace {

using namespace tavro;

template <class Law>
core::Result<core::InvoiceResult> compute(Law& law, const TavroInvoiceInput& input,
                                          const TavroInvoiceLine* lines, std::uint32_t line_count) {
  const core::LegalDate date{input.year, input.month, input.day};
  // The caller's own mistakes first, whatever the law of the date says.
  if (auto valid = date.validate(); !valid) {
    return core::fail(std::move(valid));
  }
  auto rounding = core::invoice_rounding_from_code(input.rounding);
  if (!rounding) {
    return core::fail(std::move(rounding));
  }
  auto params = law.consumption_tax(date);
  if (!params) {
    return core::fail(std::move(params));
  }
  // Each line is read once, in place, and only below line_count.
  const auto line_at = [lines](std::size_t i) -> core::Result<core::InvoiceLine> {
    auto kind = core::tax_rate_kind_from_code(lines[i].rate_kind, i);
    if (!kind) [[unlikely]] {
      return core::fail(std::move(kind));
    }
    return core::InvoiceLine{lines[i].amount, *kind};
  };
  return core::calculate_invoice_consumption_tax(date, line_count, line_at, input.prices_include_tax != 0,
                                                 *rounding, **params);
}

TavroInvoiceRateTotal rate_total(const core::InvoiceRateTotal& t) noexcept {
  return TavroInvoiceRateTotal{
      .net_amount = t.net_amount,
      .tax_amount = t.tax_amount,
      .gross_amount = t.gross_amount,
      .rate_numer = t.rate.numer,
      .rate_denom = t.rate.denom,
      .line_count = t.line_count,
  };
}

void write_result(const core::InvoiceResult& r, TavroInvoiceResult& out) noexcept {
  out = TavroInvoiceResult{
      .standard = rate_total(r.standard),
      .reduced = rate_total(r.reduced),
      .exempt = rate_total(r.exempt),
      .net_amount = r.net_amount,
      .tax_amount = r.tax_amount,
      .gross_amount = r.gross_amount,
  };
}

template <class Law>
std::int32_t entry(Law& law, const TavroInvoiceInput* input, const TavroInvoiceLine* lines,
                   uint32_t line_count, TavroInvoiceResult* result, char* error_buffer,
                   int32_t error_buffer_length) noexcept {
  if (input == nullptr || (lines == nullptr && line_count != 0)) {
    return c_ffi::kUnusableArguments;
  }
  return c_ffi::run_entry(
      result, error_buffer, error_buffer_length, [&] { return compute(law, *input, lines, line_count); },
      write_result);
}

}  // namespace

extern "C" TAVRO_API int32_t tavro_calc_invoice_consumption_tax(
    const TavroInvoiceInput* input, const TavroInvoiceLine* lines, uint32_t line_count,
    TavroInvoiceResult* result, char* error_buffer, int32_t error_buffer_length) {
  registry::CallBooks law;
  return entry(law, input, lines, line_count, result, error_buffer, error_buffer_length);
}

extern "C" TAVRO_API int32_t tavro_law_calc_invoice_consumption_tax(
    const TavroLaw* law, const TavroInvoiceInput* input, const TavroInvoiceLine* lines, uint32_t line_count,
    TavroInvoiceResult* result, char* error_buffer, int32_t error_buffer_length) {
  if (law == nullptr) {
    return c_ffi::kUnusableArguments;
  }
  return entry(law->books, input, lines, line_count, result, error_buffer, error_buffer_length);
}
