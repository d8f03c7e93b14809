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

// Member by member: a TavroInvoiceRateTotal ends in padding, which a copy of
// a whole record could fill with whatever its temporary held; the caller's
// bytes there stay as they were.
void write_total(const core::InvoiceRateTotal& t, TavroInvoiceRateTotal& out) noexcept {
  out.net_amount = t.net_amount;
  out.tax_amount = t.tax_amount;
  out.gross_amount = t.gross_amount;
  out.rate_numer = t.rate.numer;
  out.rate_denom = t.rate.denom;
  out.line_count = t.line_count;
}

void write_result(const core::InvoiceResult& r, TavroInvoiceResult& out) noexcept {
  write_total(r.standard, out.standard);
  write_total(r.reduced, out.reduced);
  write_total(r.exempt, out.exempt);
  out.net_amount = r.net_amount;
  out.tax_amount = r.tax_amount;
  out.gross_amount = r.gross_amount;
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
