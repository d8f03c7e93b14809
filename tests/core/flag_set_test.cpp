#include "core/flag_set.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

enum class Flag : std::uint8_t { A = 0, B = 1, C = 2, Last = 63 };

TEST(FlagSetTest, HoldsFlagsAndVisitsThemInOrdinalOrder) {
  tavro::core::FlagSet<Flag> flags{Flag::Last, Flag::C, Flag::A};
  EXPECT_TRUE(flags.contains(Flag::A));
  EXPECT_FALSE(flags.contains(Flag::B));
  EXPECT_EQ(flags.size(), 3);
  std::vector<Flag> seen;
  flags.for_each([&](Flag f) { seen.push_back(f); });
  EXPECT_EQ(seen, (std::vector<Flag>{Flag::A, Flag::C, Flag::Last}));
  flags.erase(Flag::A);
  flags.insert(Flag::C);
  EXPECT_EQ(flags, (tavro::core::FlagSet<Flag>{Flag::C, Flag::Last}));
  EXPECT_TRUE(tavro::core::FlagSet<Flag>{}.empty());
}

}  // namespace
