#pragma once

// Reading the facts of a request, the same way from the command line and
// from JSON: the texts of numbers and dates, the ranges of the C types, and
// the checks of a whole request (required facts, optional parts).

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "entry.hpp"

namespace tavro::cli {

// What a field takes, for messages: "a whole number of yen from 0 to ...".
[[nodiscard]] std::string_view expectation(FieldType type);
// The same for one field: a list's also says how many values it holds.
[[nodiscard]] std::string expectation(const InputField& field);

// The largest value of a numeric field type.
[[nodiscard]] std::uint64_t largest(FieldType type);

// A number as the command line writes it: decimal digits only (a mask may
// also be 0x followed by hexadecimal digits), within the type's range. No
// sign, no space, no fraction, no exponent.
[[nodiscard]] std::expected<std::uint64_t, std::string> parse_number(FieldType type, std::string_view text);

// A code or mask as people write it: parse_number's text, or for a field
// whose values have names, a name (sales-receipt), the law's number when one
// kind bears it (17-1, or 第17号の1), and for a mask names separated by
// commas. Plain digits are always the code.
[[nodiscard]] std::expected<std::uint64_t, std::string> parse_code(const InputField& field,
                                                                   std::string_view text);

// A list as the command line writes it: its numbers separated by commas
// (no space), each read as parse_number reads a yen amount, at most the
// field's capacity of them. Sets the field in `request`.
[[nodiscard]] std::expected<void, std::string> parse_list(const InputField& field, std::size_t index,
                                                          std::string_view text, Request& request);

// One record of a Records field as the command line writes it: its values
// separated by colons (1000:standard), each read as parse_code reads its
// element field, appended to the field's records unless it already holds
// its capacity of them.
[[nodiscard]] std::expected<void, std::string> parse_record(const InputField& field, std::size_t index,
                                                            std::string_view text, Request& request);

// A calculation date: exactly YYYY-MM-DD in digits. Whether the day exists is
// the library's to say.
[[nodiscard]] std::expected<Date, std::string> parse_date(std::string_view text);

// A rate "N/D" into rate field `index` of the request (Request::rate).
[[nodiscard]] std::expected<void, std::string> parse_rate(std::size_t index, std::string_view text,
                                                          Request& request);

[[nodiscard]] std::string format_date(Date date);

// How the checks name a field: by its option (--stated-amount) or its key.
enum class Naming { Option, Key };
[[nodiscard]] std::string field_name(const InputField& field, Naming naming);

// Completes a request whose facts are read: a fact of an optional part sets
// the part's has_* flag (a part given as false with one of its facts is an
// error), and every required fact must be there.
[[nodiscard]] std::expected<void, std::string> complete(const Entry& entry, Request& request, Naming naming);

}  // namespace tavro::cli
