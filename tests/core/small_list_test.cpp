// The list a result keeps its lines in: inside the result up to its capacity,
// on the heap beyond, the same elements in the same order either way, through
// copies and moves.

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "core/small_list.hpp"

namespace {

using tavro::core::SmallList;

std::vector<int> items(const SmallList<int, 3>& list) { return {list.begin(), list.end()}; }

TEST(SmallListTest, KeepsEveryElementInOrderWithinAndBeyondItsCapacity) {
  for (int count = 0; count <= 7; ++count) {
    SmallList<int, 3> list;
    std::vector<int> expected;
    for (int i = 0; i < count; ++i) {
      list.push_back(i * 10);
      expected.push_back(i * 10);
    }
    SCOPED_TRACE(count);
    EXPECT_EQ(items(list), expected);
    EXPECT_EQ(list.size(), expected.size());
    EXPECT_EQ(std::span<const int>(list).size(), expected.size());  // one contiguous run

    const SmallList<int, 3> copy = list;
    EXPECT_EQ(items(copy), expected);
    SmallList<int, 3> assigned{99, 98, 97, 96};
    assigned = copy;
    EXPECT_EQ(items(assigned), expected);

    SmallList<int, 3> moved = std::move(list);
    EXPECT_EQ(items(moved), expected);
    EXPECT_TRUE(list.empty());  // NOLINT(bugprone-use-after-move): a moved-from list is empty
    SmallList<int, 3> target{1, 2, 3, 4, 5};
    target = std::move(moved);
    EXPECT_EQ(items(target), expected);
    target.push_back(-1);
    expected.push_back(-1);
    EXPECT_EQ(items(target), expected);
  }
}

TEST(SmallListTest, ReservingBeyondTheCapacityKeepsWhatIsThere) {
  SmallList<std::string, 2> list{"a", "b"};
  list.reserve(10);
  list.push_back("c");
  EXPECT_EQ((std::vector<std::string>(list.begin(), list.end())), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(list, (SmallList<std::string, 2>{"a", "b", "c"}));
}

}  // namespace
