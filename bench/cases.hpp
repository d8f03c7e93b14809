#pragma once

// What the benchmarks call: each C entry at a representative input, and each
// entry's floor, the cost of parsing the same law documents with a fresh
// parser and walking every value once.

#include <cstdint>
#include <span>
#include <string_view>

namespace tavro::bench {

struct Case {
  std::string_view name;
  // One call; answers the entry's status (0 on success) or, for a floor, 0.
  std::int32_t (*call)();
  // The floor of an entry (its name in floors()); empty for a floor.
  std::string_view floor;
};

std::span<const Case> entries();
std::span<const Case> floors();
// The case of that name among both, or nullptr.
const Case* find_case(std::string_view name);

}  // namespace tavro::bench
