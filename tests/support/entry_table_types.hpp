#pragma once

// What the table of calls (entry_table.hpp, generated from the entry
// declarations) is made of, and what the tests, the fuzzer and the benchmarks
// do with it without knowing any entry by name: build an input from random
// values or fuzz bytes field by field, call an entry or its twin through one
// signature, and check what a successful call wrote.
//
// Every entry's arguments are held in one record of its own (its Args): the
// C parameters before the result, in order, an input record by value. Its
// adapters take that record and pass each member on; `pass_input` false
// passes a null input record instead, for the entries that take one.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <string_view>
#include <vector>

#include "tavro.h"

namespace tavro::calls {

// What a field means, as its declaration says; the builders and the checks
// go by it.
enum class Kind : std::uint8_t {
  Yen,    // an amount of yen
  Count,  // a number of persons or things
  Code,   // one of `codes`
  Flag,   // yes (non-zero) or no
  Date,   // the year, month and day of a date (month and day at their own offsets)
  Year,   // a year alone
  Mask,   // bits of `codes`, or'ed
  List,   // an array whose first elements are used (a caller's array of records, passed
          // apart: its last ones), its count field at `count_offset`
  Label,  // a NUL-terminated text of `size` bytes
  Rate,   // the numerator of a rate; the denominator follows it
  Other,  // anything else: any value
};

struct Field {
  const char* name;
  Kind kind;
  std::uint32_t offset;
  // Bytes of the value (of one element, for a list); a label's whole size.
  std::uint32_t size;
  bool is_signed = false;
  // A code's or mask's values; for an amount, the values it is drawn from
  // most often (the only valid ones, such as a grade's standard amounts).
  std::span<const std::uint64_t> codes = {};
  // A date's month and day.
  std::uint32_t month_offset = 0;
  std::uint32_t day_offset = 0;
  // A list: its capacity, where its count lies, and its elements' own fields
  // (offsets within an element; `size` is then the element's size).
  std::uint32_t capacity = 0;
  std::uint32_t count_offset = 0;
  std::span<const Field> elements = {};
};

// Calls an entry (or its twin on `law`) with the Args at `args`.
using Adapter = std::int32_t (*)(const TavroLaw* law, const void* args, bool pass_input, void* result,
                                 char* buffer, std::int32_t length);

struct Entry {
  std::string_view name;  // tavro_calc_<name>, tavro_law_calc_<name>
  Adapter entry;
  Adapter twin;
  std::size_t args_size;
  std::size_t result_size;
  // Whether a record is passed by pointer (which may then be null).
  bool takes_input;
  std::span<const Field> inputs;   // offsets within the Args
  std::span<const Field> results;  // offsets within the result record
  // The law documents it reads, by their paths below src/registry/data.
  std::span<const std::string_view> documents;
  // For an entry taking a caller's array with its count (an invoice's
  // lines): whether the Args pass no array for a count above 0, which the
  // entry must refuse as unusable. The Args hold the array last and pass its
  // last `count` elements, so that a read beyond the count leaves the Args.
  bool (*passes_null_array)(const void* args) = nullptr;
};

// Whether the Args at `args` are unusable for entry `e` by their array alone.
inline bool null_array(const Entry& e, const void* args) {
  return e.passes_null_array != nullptr && e.passes_null_array(args);
}

// ---- Reading and writing a field's value ----

inline std::uint64_t read(const void* base, std::uint32_t offset, std::uint32_t size) {
  const auto* at = static_cast<const unsigned char*>(base) + offset;
  switch (size) {
    case 1: {
      std::uint8_t v;
      std::memcpy(&v, at, 1);
      return v;
    }
    case 2: {
      std::uint16_t v;
      std::memcpy(&v, at, 2);
      return v;
    }
    case 4: {
      std::uint32_t v;
      std::memcpy(&v, at, 4);
      return v;
    }
    default: {
      std::uint64_t v;
      std::memcpy(&v, at, 8);
      return v;
    }
  }
}

// Stores the low `size` bytes of `value` (a signed field takes them as its
// two's complement).
inline void write(void* base, std::uint32_t offset, std::uint32_t size, std::uint64_t value) {
  auto* at = static_cast<unsigned char*>(base) + offset;
  switch (size) {
    case 1: {
      const auto v = static_cast<std::uint8_t>(value);
      std::memcpy(at, &v, 1);
      break;
    }
    case 2: {
      const auto v = static_cast<std::uint16_t>(value);
      std::memcpy(at, &v, 2);
      break;
    }
    case 4: {
      const auto v = static_cast<std::uint32_t>(value);
      std::memcpy(at, &v, 4);
      break;
    }
    default:
      std::memcpy(at, &value, 8);
      break;
  }
}

// The first field of that kind, or nullptr.
inline const Field* find(std::span<const Field> fields, Kind kind) {
  for (const Field& f : fields) {
    if (f.kind == kind) {
      return &f;
    }
  }
  return nullptr;
}

inline void set_date(const Field& date, void* args, std::uint16_t year, std::uint8_t month,
                     std::uint8_t day) {
  write(args, date.offset, 2, year);
  write(args, date.month_offset, 1, month);
  write(args, date.day_offset, 1, day);
}

// ---- Building an input from a source of values ----
//
// A Source answers below(n) (a value in [0, n)), any() (any 64 bits) and
// chance(percent); the property tests' random numbers and the fuzzer's bytes
// both do. Each kind mostly gets values the entries take, so that the
// calculations are reached, and sometimes values they refuse.

template <class Source>
std::uint64_t yen(Source& s) {
  if (s.chance(60)) {
    return s.below(100'000'000);
  }
  if (s.chance(85)) {
    return s.any() >> s.below(64);  // every magnitude
  }
  return std::numeric_limits<std::uint64_t>::max() - s.below(1001);
}

template <class Source>
std::uint64_t count(Source& s) {
  if (s.chance(90)) {
    return s.below(s.chance(80) ? 3 : 13);
  }
  return s.chance(60) ? 65530 + s.below(11) : s.any();
}

template <class Source>
std::uint64_t flag(Source& s) {
  return s.chance(45) ? 0 : (s.chance(80) ? 1 : s.any());
}

template <class Source>
std::uint64_t code(Source& s, std::span<const std::uint64_t> codes) {
  if (!codes.empty() && s.chance(90)) {
    return codes[s.below(codes.size())];
  }
  std::uint64_t largest = 0;
  for (const std::uint64_t c : codes) {
    largest = c > largest ? c : largest;
  }
  return s.chance(60) ? s.below(largest + 2) : s.any();
}

template <class Source>
std::uint64_t mask(Source& s, std::span<const std::uint64_t> bits) {
  std::uint64_t all = 0;
  for (const std::uint64_t b : bits) {
    all |= b;
  }
  if (s.chance(45)) {
    return 0;
  }
  if (!bits.empty() && s.chance(50)) {
    return bits[s.below(bits.size())];
  }
  if (s.chance(70)) {
    return s.any() & (all == 0 ? 0xFFFF : all);
  }
  return s.chance(50) ? std::uint64_t{1} << s.below(64) : s.any();
}

// Mostly a real date of the years around the law, sometimes impossible
// months and days, sometimes any triple.
template <class Source>
void date(Source& s, std::uint16_t& year, std::uint8_t& month, std::uint8_t& day) {
  if (s.chance(85)) {
    year = static_cast<std::uint16_t>(1960 + s.below(101));
    if (s.chance(85)) {
      constexpr std::uint8_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
      month = static_cast<std::uint8_t>(1 + s.below(12));
      const bool leap = year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
      day = static_cast<std::uint8_t>(1 + s.below(month == 2 && leap ? 29U : kDays[month - 1]));
    } else {
      month = static_cast<std::uint8_t>(s.below(14));
      day = static_cast<std::uint8_t>(s.below(33));
    }
    return;
  }
  year = static_cast<std::uint16_t>(s.any());
  month = static_cast<std::uint8_t>(s.any());
  day = static_cast<std::uint8_t>(s.any());
}

// A Source of fixed values from a seed (splitmix64), for inputs that must be
// the same on every run.
class Seeded {
 public:
  explicit Seeded(std::uint64_t seed) : state_(seed) {}
  std::uint64_t any() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15U);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9U;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBU;
    return z ^ (z >> 31);
  }
  std::uint64_t below(std::uint64_t bound) { return bound == 0 ? 0 : any() % bound; }
  bool chance(unsigned percent) { return below(100) < percent; }

 private:
  std::uint64_t state_;
};

// Fills every field of `fields` at `base`. A plausible input has every field
// as a caller would write it (a known code, a count mostly 0, a recent year, a
// yes/no of 0 or 1, a moderate amount), so that a record of many fields still
// reaches the calculation; any other has each field drawn as widely as above.
template <class Source>
void fill(std::span<const Field> fields, void* base, Source& s, bool plausible) {
  for (const Field& f : fields) {
    switch (f.kind) {
      case Kind::Yen:
        if (!f.codes.empty() && s.chance(plausible ? 90 : 50)) {
          write(base, f.offset, f.size, f.codes[s.below(f.codes.size())]);
          break;
        }
        write(base, f.offset, f.size, plausible ? s.below(s.chance(70) ? 10'000'000 : 100'000'000) : yen(s));
        break;
      case Kind::Count:
        write(base, f.offset, f.size, plausible ? (s.chance(70) ? 0 : s.below(3)) : count(s));
        break;
      case Kind::Code:
        write(base, f.offset, f.size,
              plausible && !f.codes.empty() ? f.codes[s.below(f.codes.size())] : code(s, f.codes));
        break;
      case Kind::Flag:
        write(base, f.offset, f.size, plausible ? s.below(2) : flag(s));
        break;
      case Kind::Mask:
        write(base, f.offset, f.size,
              plausible ? (s.chance(60) || f.codes.empty() ? 0 : f.codes[s.below(f.codes.size())])
                        : mask(s, f.codes));
        break;
      case Kind::Date: {
        std::uint16_t year = 0;
        std::uint8_t month = 0;
        std::uint8_t day = 0;
        date(s, year, month, day);
        if (plausible) {
          year = static_cast<std::uint16_t>(1990 + s.below(51));
          month = static_cast<std::uint8_t>(1 + s.below(12));
          day = static_cast<std::uint8_t>(1 + s.below(28));
        }
        set_date(f, base, year, month, day);
        break;
      }
      case Kind::Year:
        // A year of calculation: mostly one of the last few and the next few.
        write(
            base, f.offset, f.size,
            plausible || s.chance(60) ? 2018 + s.below(13) : (s.chance(75) ? 1960 + s.below(101) : s.any()));
        break;
      case Kind::List: {
        if (!f.elements.empty()) {
          // A caller's array of records: every length near the limits (none,
          // one, a few, the capacity and just below and beyond it) and, now
          // and then, a count no array holds, passed with none.
          std::uint64_t n = 0;
          const std::uint64_t pick = s.below(100);
          if (plausible || pick < 50) {
            n = s.below(plausible ? 12 : 4);
          } else if (pick < 70) {
            n = s.below(f.capacity + 1);
          } else if (pick < 90) {
            n = f.capacity - s.below(3);
          } else {
            n = s.chance(50) ? f.capacity + 1 : s.any();
          }
          write(base, f.count_offset, 4, n);
          for (std::uint32_t i = 0; i < f.capacity; ++i) {
            fill(f.elements, static_cast<unsigned char*>(base) + f.offset + i * f.size, s, plausible);
          }
          break;
        }
        // Mostly a count within the capacity; its elements are amounts.
        std::uint64_t n = s.chance(85) ? s.below(f.capacity + 1) : (s.chance(50) ? f.capacity + 1 : s.any());
        if (plausible) {
          n = s.chance(70) ? 0 : s.below(f.capacity / 2 + 1);
        }
        write(base, f.count_offset, 4, n);
        for (std::uint32_t i = 0; i < f.capacity; ++i) {
          write(base, f.offset + i * f.size, f.size,
                s.chance(80) || plausible ? s.below(plausible ? 2'000'000 : 10'000'000) : yen(s));
        }
        break;
      }
      case Kind::Rate: {
        // Mostly not given (0/0) or a rate of a few percent; else anything,
        // a zero denominator included.
        std::uint64_t numer = 0;
        std::uint64_t denom = 0;
        if (s.chance(plausible ? 60 : 30)) {
          numer = s.below(plausible ? 120 : 2000);
          denom = plausible || s.chance(70) ? 1000 : s.below(3);
        } else if (!plausible && s.chance(40)) {
          numer = s.any();
          denom = s.any();
        }
        write(base, f.offset, f.size, numer);
        write(base, f.offset + f.size, f.size, denom);
        break;
      }
      case Kind::Other:
        // One of its examples, a small number (a prefecture, a divisor) or,
        // when not plausible, sometimes any.
        if (!f.codes.empty() && s.chance(plausible ? 90 : 50)) {
          write(base, f.offset, f.size, f.codes[s.below(f.codes.size())]);
          break;
        }
        write(base, f.offset, f.size, plausible || s.chance(70) ? s.below(plausible ? 48 : 100) : s.any());
        break;
      case Kind::Label:
        break;
    }
  }
}

template <class Source>
void fill(std::span<const Field> fields, void* base, Source& s) {
  fill(fields, base, s, s.chance(50));
}

// An entry's Args, built field by field.
template <class Source>
std::vector<unsigned char> build(const Entry& e, Source& s) {
  std::vector<unsigned char> args(e.args_size, 0);
  fill(e.inputs, args.data(), s);
  return args;
}

// ---- What a successful call wrote ----

// The first fault of a result record, or nullptr when it is sound: a flag is
// 0 or 1, a code one of its codes, a count within its array, a label
// NUL-terminated; the same within each element written.
inline const char* fault_of(std::span<const Field> fields, const void* record) {
  for (const Field& f : fields) {
    switch (f.kind) {
      case Kind::Flag:
        if (read(record, f.offset, f.size) > 1) {
          return "a yes/no field is not 0 or 1";
        }
        break;
      case Kind::Code: {
        const std::uint64_t value = read(record, f.offset, f.size);
        bool known = f.codes.empty();
        for (const std::uint64_t c : f.codes) {
          known = known || c == value;
        }
        if (!known) {
          return "a code is none of its codes";
        }
        break;
      }
      case Kind::Label:
        if (std::memchr(static_cast<const unsigned char*>(record) + f.offset, '\0', f.size) == nullptr) {
          return "a label is not NUL-terminated";
        }
        break;
      case Kind::List: {
        const std::uint64_t n = read(record, f.count_offset, 4);
        if (n > f.capacity) {
          return "a count exceeds its array";
        }
        for (std::uint64_t i = 0; i < n; ++i) {
          const char* fault =
              fault_of(f.elements, static_cast<const unsigned char*>(record) + f.offset + i * f.size);
          if (fault != nullptr) {
            return fault;
          }
        }
        break;
      }
      default:
        break;
    }
  }
  return nullptr;
}

}  // namespace tavro::calls
